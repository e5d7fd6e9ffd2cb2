/*
 * Turns a saved game's body into the slot chooser's summary text. ComposeSlotSummary checks the
 * body's size and integrity, then reads the slot header and the mission path with a reader bounded
 * by the body. It fills translated formats through Fill, and SlotDifficultyKey picks the key for
 * the difficulty line.
 */
#include "app/SlotSummary.h"

#include "core/CheckedFormat.h"
#include "core/Stream.h"
#include "dialogs/DialogKit.h"
#include "ui/UIMgr.h"
#include "world/SaveMgr.h"
#include "world/SaveSlotHeader.h"
#include "world/ScenarioMgr.h"

const char* SlotDifficultyKey(uint32_t difficulty)
{
    // Example: 1 and any value above 3 fall to the default and read as "Normal".
    switch (difficulty) {
    case 0:
        return "Easy";
    case 2:
        return "Hard";
    case 3:
        return "Expert";
    default:
        return "Normal";
    }
}

namespace {

CString Fill(const char* key, std::initializer_list<FormatArg> args)
{
    const CString format = CUIMgr::Translate(key);
    return FormatChecked(format.c_str(), args);
}

} // namespace

bool ComposeSlotSummary(const uint8_t* body, uint32_t size, uint16_t version, CString& out, int32_t nameLetters)
{
    if (!body || size < kSlotSummaryMinBody || size > kSlotSummaryMaxBody)
        return false;
    if (!CheckSaveIntegrity(body, size))
        return false;
    CMemReader reader(body, size);
    reader.SetVersion(version);
    CSaveSlotHeader header;
    if (!CSaveSlotHeader::Read(reader, header))
        return false;
    // A header longer than this build knows is skipped; one past the body fails the reader.
    if (header.headerSize > reader.Position())
        reader.SkipTo(header.headerSize);
    CString missionPath;
    reader.SerializeString(&missionPath);
    // Any read past the body sets the reader's error, so this one check covers both the header
    // skip and the path.
    if (reader.HasError())
        return false;

    // A title found from the mission path wins; an empty path, or no title found for it, uses the
    // title stored in the header.
    CString title = missionPath.IsEmpty() ? CString() : Map::CSrenarionMgr::GetMissionTitleAt(missionPath);
    if (title.IsEmpty())
        title = header.title;
    CString summary = Fill("SIMission", {title});
    summary += Fill("SIDifficulty", {CUIMgr::Translate(SlotDifficultyKey(header.difficulty))});
    summary += Fill("SITurn", {long(header.turn)});
    // A single human shows the hero's shortened name and three skills; otherwise the number of
    // players is shown.
    if (header.singleHuman != 0) {
        summary += Fill("SIHeroName", {ShortenedName(header.humanName, nameLetters)});
        summary += Fill("SIHeroSkills", {long(header.skills[0]), long(header.skills[1]), long(header.skills[2])});
    } else {
        summary += Fill("SIPlayers", {long(header.players)});
    }
    out = summary;
    return true;
}
