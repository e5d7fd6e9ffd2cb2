/*
 * Compiles a line-based mission description into a serialized world stream and a CR LF text of
 * names. Parser reads the text into a Description, sending each line to the latest player or
 * province block. Check then fills left-out lists with zeros and checks counts and cross
 * references, and CheckRecords checks the condition and extra records. Compile copies the
 * Description into a CMap, measures its stream with a sizer and writes it into a buffer of exactly
 * that size.
 */
#include "tools/MissionCompiler.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "core/Stream.h"
#include "world/Hero.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"

namespace MissionCompiler {
namespace {

// One "player" block; capital 255 means none, as Index gives for "none", and computer 0x80 marks
// "selectable".
struct PlayerDef {
    int line = 0;
    std::string name;
    std::vector<std::string> units; // empty: the world's list
    int capital = 255;
    int skills[3] = {2, 2, 2};
    int computer = 0;
    int heroValue = 0;
    std::vector<long> army;
    std::vector<long> treasury;
};

// One "province" block. packed holds the moat (2) and walls (4) bits and the catapult count from
// bit 3 up; buildings holds one bit per castle building. rect and points start at -2048, a value
// the statements never give, since they take -2047..2047.
struct ProvinceDef {
    int line = 0;
    std::string name;
    int owner = 255;
    std::vector<long> income;
    bool castled = false;
    int condition = 0;
    int packed = 0;
    int buildings = 0;
    long rect[4] = {-2048, -2048, -2048, -2048};
    long points[4] = {-2048, -2048, -2048, -2048};
    bool hasGarrison = false;
    std::vector<long> garrison;
    std::vector<long> neighbours;
};

// One "extra" record: a 16-bit value, a kind byte, then one byte per player and, for kinds 0 and
// 1, one per resource.
struct ExtraDef {
    int line = 0;
    long value = 0;
    long kind = 0;
    std::vector<long> bytes;
};

// The whole description. condition1Line stays 0 when no condition1 statement is read, and
// condition2Value stays -1 when condition2 gives no value.
struct Description {
    std::string title;
    long header = 0;
    long header2 = 0;
    std::vector<std::string> resources;
    std::vector<std::string> units;
    std::vector<PlayerDef> players;
    std::vector<ProvinceDef> provinces;
    int condition1Line = 0;
    long condition1Kind = 0;
    std::vector<long> condition1;
    int condition2Line = 0;
    long condition2Kind = 0;
    long condition2Value = -1;
    std::vector<ExtraDef> extras;
};

// Reads the description line by line and writes messages into the caller's error string, which
// must outlive the parser; m_line counts lines from 1 for those messages.
class Parser {
public:
    Parser(std::string& error) : m_error(error) {}

    bool Fail(const std::string& message)
    {
        m_error = "line " + std::to_string(m_line) + ": " + message;
        return false;
    }

    // Parses with strtol in base 10 and refuses the token when it is empty, has characters after
    // the number, overflows a long (errno) or falls outside low..high.
    bool Number(const std::string& token, long low, long high, long& out)
    {
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(token.c_str(), &end, 10);
        if (token.empty() || *end || errno || value < low || value > high)
            return Fail("\"" + token + "\" is not a number from " + std::to_string(low) + " to " +
                        std::to_string(high));
        out = value;
        return true;
    }

    // Reads every token from `first` to the end; `out` is cleared first, so a refusal leaves it
    // holding the values read before the bad one.
    bool Numbers(const std::vector<std::string>& tokens, size_t first, long low, long high, std::vector<long>& out)
    {
        out.clear();
        for (size_t i = first; i < tokens.size(); ++i) {
            long value = 0;
            if (!Number(tokens[i], low, high, value))
                return false;
            out.push_back(value);
        }
        return true;
    }

    // 255 is kept for "none", so a real index runs only 0..254.
    bool Index(const std::string& token, int& out)
    {
        if (token == "none") {
            out = 255;
            return true;
        }
        long value = 0;
        if (!Number(token, 0, 254, value))
            return false;
        out = int(value);
        return true;
    }

    bool Parse(const std::string& text, Description& d)
    {
        std::istringstream in(text);
        std::string raw;
        enum { kWorld, kPlayer, kProvince } scope = kWorld;
        while (std::getline(in, raw)) {
            ++m_line;
            std::string line = raw;
            // Everything from the first "//" or "#" is dropped, so a name or title cannot hold
            // either mark.
            for (const char* mark : {"//", "#"}) {
                size_t at = line.find(mark);
                if (at != std::string::npos)
                    line.erase(at);
            }
            std::istringstream words(line);
            std::vector<std::string> t;
            for (std::string w; words >> w;)
                t.push_back(w);
            if (t.empty())
                continue;
            const std::string& key = t[0];
            std::string rest;
            // The key is the first token, so its first occurrence in the line is that token; rest
            // keeps the words after it with inner spaces as written: "name  North  Hills " gives
            // "North  Hills".
            size_t start = line.find(key) + key.size();
            rest = line.substr(start);
            rest.erase(0, rest.find_first_not_of(" \t"));
            rest.erase(rest.find_last_not_of(" \t\r") + 1);
            long n = 0;

            // A block begins here and stays the target until the next block begins; scope never
            // returns to the world, so world statements must come before the first player or
            // province. Ids must follow on: the third player is "player 2".
            if (key == "player") {
                if (t.size() != 2 || !Number(t[1], 0, 254, n))
                    return Fail("expected \"player ID\"");
                if (size_t(n) != d.players.size())
                    return Fail("players are numbered 0, 1, 2, ... in order");
                d.players.emplace_back();
                d.players.back().line = m_line;
                scope = kPlayer;
            } else if (key == "province") {
                if (t.size() != 2 || !Number(t[1], 0, 254, n))
                    return Fail("expected \"province INDEX\"");
                if (size_t(n) != d.provinces.size())
                    return Fail("provinces are numbered 0, 1, 2, ... in order");
                d.provinces.emplace_back();
                d.provinces.back().line = m_line;
                scope = kProvince;
            } else if (key == "name") {
                if (rest.empty())
                    return Fail("a name cannot be empty");
                if (scope == kPlayer)
                    d.players.back().name = rest;
                else if (scope == kProvince)
                    d.provinces.back().name = rest;
                else
                    return Fail("\"name\" belongs to a player or a province");
            } else if (key == "units") {
                // "units" with no names stores an empty list; for a player that means the world's
                // list, which Check fills in.
                std::vector<std::string> names(t.begin() + 1, t.end());
                for (const std::string& name : names)
                    if (name.size() > 16)
                        return Fail("unit type \"" + name + "\" is longer than 16 characters");
                if (scope == kPlayer)
                    d.players.back().units = names;
                else if (scope == kWorld)
                    d.units = names;
                else
                    return Fail("\"units\" belongs to the world or a player");
            } else if (scope == kPlayer && !PlayerLine(key, t, d.players.back())) {
                return false;
            } else if (scope == kProvince && !ProvinceLine(key, t, d.provinces.back())) {
                return false;
            } else if (scope == kWorld && !WorldLine(key, t, rest, d)) {
                return false;
            }
        }
        return true;
    }

    bool WorldLine(const std::string& key, const std::vector<std::string>& t, const std::string& rest,
                   Description& d)
    {
        long n = 0;
        if (key == "title") {
            if (rest.empty())
                return Fail("the title cannot be empty");
            d.title = rest;
        } else if (key == "header" || key == "header2") {
            if (t.size() != 2 || !Number(t[1], 0, 0xFFFFFFFFL, n))
                return false;
            (key == "header" ? d.header : d.header2) = n;
        } else if (key == "land" || key == "water" || key == "rough") {
            // How the map is drawn; the drawing itself is the picture generator's.
            std::vector<long> values;
            // land takes WIDTH, HEIGHT and REACH up to 2047 and a 32-bit SEED; these three
            // statements are checked here and leave the Description unchanged.
            if (key == "land" && (t.size() != 5 || !Numbers(t, 1, 0, 0xFFFFFFFFL, values) || values[0] > 2047 ||
                                  values[1] > 2047 || values[2] > 2047))
                return Fail("expected \"land WIDTH HEIGHT REACH SEED\"");
            if (key == "water" && (t.size() != 4 || !Numbers(t, 1, 0, 2047, values)))
                return Fail("expected \"water X Y RADIUS\"");
            if (key == "rough" && (t.size() != 3 || !Numbers(t, 1, 0, 254, values)))
                return Fail("expected \"rough PROVINCE PROVINCE\"");
        } else if (key == "resources") {
            // Each code must be four characters, since Compile packs it into a 32-bit key.
            d.resources.assign(t.begin() + 1, t.end());
            for (const std::string& code : d.resources)
                if (code.size() != 4)
                    return Fail("resource code \"" + code + "\" is not four characters");
        } else if (key == "condition1") {
            std::vector<long> values;
            // KIND and the values are read up to 32 bits here; CheckRecords narrows each by its
            // kind, because kind 2 carries 32-bit counts.
            if (t.size() < 2 || !Numbers(t, 1, 0, 0xFFFFFFFFL, values))
                return Fail("expected \"condition1 KIND BYTES...\"");
            d.condition1Line = m_line;
            d.condition1Kind = values[0];
            d.condition1.assign(values.begin() + 1, values.end());
        } else if (key == "condition2") {
            std::vector<long> values;
            // KIND with at most one VALUE, each up to 65535; a missing VALUE is kept as -1.
            if (t.size() < 2 || t.size() > 3 || !Numbers(t, 1, 0, 65535, values))
                return Fail("expected \"condition2 KIND [VALUE]\"");
            d.condition2Line = m_line;
            d.condition2Kind = values[0];
            d.condition2Value = values.size() > 1 ? values[1] : -1;
        } else if (key == "extra") {
            std::vector<long> values;
            // VALUE and KIND are required; the bytes may be none here, and their count is checked
            // against players and resources later.
            if (t.size() < 3 || !Numbers(t, 1, 0, 65535, values))
                return Fail("expected \"extra VALUE KIND BYTES...\"");
            ExtraDef extra;
            extra.line = m_line;
            extra.value = values[0];
            extra.kind = values[1];
            extra.bytes.assign(values.begin() + 2, values.end());
            d.extras.push_back(extra);
        } else {
            return Fail("unknown statement \"" + key + "\"");
        }
        return true;
    }

    bool PlayerLine(const std::string& key, const std::vector<std::string>& t, PlayerDef& p)
    {
        std::vector<long> values;
        if (key == "capital") {
            return t.size() == 2 ? Index(t[1], p.capital) : Fail("expected \"capital INDEX|none\"");
        } else if (key == "skills") {
            if (t.size() != 4)
                return Fail("expected \"skills BATTLE BUILDER STEALTH\"");
            // The game caps skills from mission data there; a higher one would be cut silently.
            if (!Numbers(t, 1, 0, CHero::kMaxSkill, values))
                return false;
            // Battle or builder skill must be above 0; stealth may be 0.
            if (values[0] == 0 && values[1] == 0)
                return Fail("battle and builder skills cannot both be 0");
            for (int i = 0; i < 3; ++i)
                p.skills[i] = int(values[i]);
        } else if (key == "computer") {
            long n = 0;
            if (t.size() != 2)
                return Fail("expected \"computer 0|selectable|N\"");
            if (t[1] == "selectable")
                p.computer = 0x80;
            else if (Number(t[1], 0, 255, n))
                p.computer = int(n);
            else
                return false;
        } else if (key == "herovalue") {
            long n = 0;
            if (t.size() != 2 || !Number(t[1], 0, 255, n))
                return false;
            p.heroValue = int(n);
        } else if (key == "army") {
            // Army counts stay within 31 bits, so they fit the signed 32-bit saved counts;
            // treasury amounts must fit 16 bits.
            return Numbers(t, 1, 0, 0x7FFFFFFFL, p.army);
        } else if (key == "treasury") {
            return Numbers(t, 1, 0, 65535, p.treasury);
        } else {
            return Fail("unknown player statement \"" + key + "\"");
        }
        return true;
    }

    bool ProvinceLine(const std::string& key, const std::vector<std::string>& t, ProvinceDef& v)
    {
        std::vector<long> values;
        if (key == "owner") {
            return t.size() == 2 ? Index(t[1], v.owner) : Fail("expected \"owner ID|none\"");
        } else if (key == "income") {
            return Numbers(t, 1, 0, 255, v.income);
        } else if (key == "castle") {
            long condition = 0;
            // CONDITION 0..100 comes first, then features in any order; a repeated feature sets
            // the same bit again, and a second catapults count replaces the first.
            if (t.size() < 2 || !Number(t[1], 0, 100, condition))
                return Fail("expected \"castle CONDITION [features]\"");
            v.castled = true;
            v.condition = int(condition);
            for (size_t i = 2; i < t.size(); ++i) {
                const std::string& f = t[i];
                long n = 0;
                if (f == "moat")
                    v.packed |= 2;
                else if (f == "walls")
                    v.packed |= 4;
                else if (f == "catapults" && i + 1 < t.size() && Number(t[++i], 0, 7, n))
                    v.packed = (v.packed & 7) | int(n) * 8;
                else if (f == "market")
                    v.buildings |= 1;
                else if (f == "bank")
                    v.buildings |= 2;
                else if (f == "tavern")
                    v.buildings |= 4;
                else if (f == "guild")
                    v.buildings |= 8;
                else if (f == "metalmine")
                    v.buildings |= 16;
                else if (f == "stonemine")
                    v.buildings |= 32;
                else
                    return Fail("unknown castle feature \"" + f + "\"");
            }
        } else if (key == "rect") {
            if (t.size() != 5 || !Numbers(t, 1, -2047, 2047, values))
                return Fail("expected \"rect LEFT TOP RIGHT BOTTOM\"");
            for (int i = 0; i < 4; ++i)
                v.rect[i] = values[i];
        } else if (key == "castlepoint" || key == "armypoint") {
            if (t.size() != 3 || !Numbers(t, 1, -2047, 2047, values))
                return Fail("expected \"" + key + " X Y\"");
            // castlepoint fills points[0] and [1], armypoint points[2] and [3].
            const int at = key == "castlepoint" ? 0 : 2;
            v.points[at] = values[0];
            v.points[at + 1] = values[1];
        } else if (key == "site") {
            if (t.size() != 3 || !Numbers(t, 1, 0, 2047, values))
                return Fail("expected \"site X Y\"");
        } else if (key == "garrison") {
            // Set before the counts are read, so Check knows a garrison was written even when the
            // statement lists no counts.
            v.hasGarrison = true;
            return Numbers(t, 1, 0, 0x7FFFFFFFL, v.garrison);
        } else if (key == "neighbours") {
            // Each neighbour is checked against the province count, and for listing this province
            // back, only in Check, once all provinces are known.
            return Numbers(t, 1, 0, 254, v.neighbours);
        } else {
            return Fail("unknown province statement \"" + key + "\"");
        }
        return true;
    }

private:
    std::string& m_error;
    int m_line = 0;
};

bool Refuse(std::string& error, int line, const std::string& message)
{
    error = "line " + std::to_string(line) + ": " + message;
    return false;
}

// Checks values[first .. first+count) as bytes and stops at the vector's end, so a count reaching
// past the end checks up to the last value.
bool AllBytes(const std::vector<long>& values, size_t first, size_t count)
{
    for (size_t i = first; i < first + count && i < values.size(); ++i)
        if (values[i] > 255)
            return false;
    return true;
}

// The condition and extra records go into the stream as bytes, 16-bit values and 32-bit
// counts: every value must fit its field and every record must carry exactly the values
// its kind puts in the stream, so that nothing is cut or filled in silently.
bool CheckRecords(const Description& d, std::string& error)
{
    const size_t types = d.units.size();
    const size_t resources = d.resources.size();
    const long k1 = d.condition1Kind;
    // Values each condition1 kind carries: one for kinds 0, 1 and 4, one per unit type plus two
    // for kind 2, one per resource plus two for kind 3, none for the rest. With three unit types,
    // kind 2 takes five values, the first three being 32-bit counts.
    const size_t carried1 = (k1 == 0 || k1 == 1 || k1 == 4) ? 1 : k1 == 2 ? types + 2 : k1 == 3 ? resources + 2 : 0;
    if (k1 > 255)
        return Refuse(error, d.condition1Line, "a condition kind is a byte (0 to 255)");
    // Without a condition1 statement the count is not checked, and the empty list passes the byte
    // check.
    if (d.condition1Line && d.condition1.size() != carried1)
        return Refuse(error, d.condition1Line,
                      "condition kind " + std::to_string(k1) + " carries " + std::to_string(carried1) + " values");
    // Kind 2 carries 32-bit counts before its two bytes; every other value is a byte.
    const size_t counts = k1 == 2 ? types : 0;
    if (!AllBytes(d.condition1, counts, d.condition1.size()))
        return Refuse(error, d.condition1Line, "a condition byte is from 0 to 255");

    const long k2 = d.condition2Kind;
    if (k2 > 255)
        return Refuse(error, d.condition2Line, "a condition kind is a byte (0 to 255)");
    // Kinds 1 and 2 must have a value and the others must not; kind 2's value may use the full 16
    // bits the parser allows.
    if ((k2 == 1 || k2 == 2) != (d.condition2Value >= 0))
        return Refuse(error, d.condition2Line, "condition kinds 1 and 2 carry one value, the others none");
    if (k2 == 1 && d.condition2Value > 255)
        return Refuse(error, d.condition2Line, "condition kind 1 carries a byte (0 to 255)");

    for (const ExtraDef& extra : d.extras) {
        // With four players and three resources, an extra of kind 1 carries 7 bytes and one of
        // kind 5 carries 4.
        const size_t carried = d.players.size() + (extra.kind == 0 || extra.kind == 1 ? resources : 0);
        if (extra.kind > 255)
            return Refuse(error, extra.line, "an extra record's kind is a byte (0 to 255)");
        if (extra.bytes.size() != carried)
            return Refuse(error, extra.line,
                          "an extra record of kind " + std::to_string(extra.kind) + " carries " +
                              std::to_string(carried) + " bytes (one per player, then one per resource for kinds 0 "
                                                        "and 1)");
        if (!AllBytes(extra.bytes, 0, extra.bytes.size()))
            return Refuse(error, extra.line, "an extra record's bytes are from 0 to 255");
    }
    return true;
}

bool Check(Description& d, std::string& error)
{
    if (d.title.empty())
        return Refuse(error, 0, "the mission has no title");
    // Each of these counts must fit a byte.
    if (d.resources.size() > 255 || d.players.size() > 255 || d.provinces.size() > 255 || d.extras.size() > 255)
        return Refuse(error, 0, "at most 255 resources, players, provinces and extra records");
    // players[6] is the seventh player, the first one over the limit.
    if (d.players.size() > 6)
        return Refuse(error, d.players[6].line, "at most six players: a player's flag colour is its id, 0 to 5");
    const size_t types = d.units.size();
    for (PlayerDef& p : d.players) {
        // Defaults are filled in before the size checks, so a player without units, army or
        // treasury gets the world's unit list and zero counts of matching length.
        if (p.units.empty())
            p.units = d.units;
        if (p.name.empty())
            return Refuse(error, p.line, "the player has no name");
        if (p.units.size() != types)
            return Refuse(error, p.line, "every player recruits " + std::to_string(types) + " unit types");
        if (p.army.empty())
            p.army.assign(types, 0);
        if (p.army.size() != types)
            return Refuse(error, p.line, "the army needs one count per unit type");
        if (p.treasury.empty())
            p.treasury.assign(d.resources.size(), 0);
        if (p.treasury.size() != d.resources.size())
            return Refuse(error, p.line, "the treasury needs one amount per resource");
        if (p.capital != 255 && size_t(p.capital) >= d.provinces.size())
            return Refuse(error, p.line, "the capital is not a province");
        // A player's id is its index, taken from its place in the vector, and its capital province
        // must name that id as owner.
        if (p.capital != 255 && d.provinces[size_t(p.capital)].owner != int(&p - d.players.data()))
            return Refuse(error, p.line, "the capital is not owned by the player");
    }
    for (size_t i = 0; i < d.provinces.size(); ++i) {
        ProvinceDef& v = d.provinces[i];
        if (v.name.empty())
            return Refuse(error, v.line, "the province has no name");
        if (v.income.empty())
            v.income.assign(d.resources.size(), 0);
        if (v.income.size() != d.resources.size())
            return Refuse(error, v.line, "the income needs one amount per resource");
        if (v.owner != 255 && size_t(v.owner) >= d.players.size())
            return Refuse(error, v.line, "the owner is not a player");
        // An owned province without a "garrison" statement gets zero counts per unit type; an
        // unowned one may not have a garrison at all.
        if (v.owner != 255 && !v.hasGarrison)
            v.garrison.assign(types, 0);
        else if (v.owner == 255 && v.hasGarrison)
            return Refuse(error, v.line, "a province without owner has no garrison");
        if (v.owner != 255 && v.garrison.size() != types)
            return Refuse(error, v.line, "the garrison needs one count per unit type");
        for (long n : v.neighbours) {
            // A neighbour must be another existing province that lists this one back: if province
            // 0 lists 3, province 3 must list 0.
            if (size_t(n) >= d.provinces.size() || size_t(n) == i)
                return Refuse(error, v.line, "neighbour " + std::to_string(n) + " is not another province");
            const std::vector<long>& back = d.provinces[size_t(n)].neighbours;
            bool listed = false;
            for (long m : back)
                listed = listed || size_t(m) == i;
            if (!listed)
                return Refuse(error, v.line,
                              "province " + std::to_string(n) + " does not list this province as its neighbour");
        }
        if (v.neighbours.size() > 255)
            return Refuse(error, v.line, "at most 255 neighbours");
    }
    return CheckRecords(d, error);
}

// Resizes `list` to `count` and fills it from values[first..], with 0 past the end of the values;
// values are cut to bytes here, so callers pass only checked ones.
bool SetBytes(CGrowArray<uint8_t>& list, const std::vector<long>& values, size_t first, size_t count)
{
    if (!list.SetSize(int32_t(count)))
        return false;
    for (size_t i = 0; i < count; ++i)
        list[int32_t(i)] = uint8_t(first + i < values.size() ? values[first + i] : 0);
    return true;
}

} // namespace

bool Compile(const std::string& description, std::vector<uint8_t>& worldStream, std::string& missionText,
             std::string& error)
{
    // Both outputs are emptied first, so a refusal leaves them empty.
    worldStream.clear();
    missionText.clear();
    Description d;
    Parser parser(error);
    // Check runs only after a full parse and fills defaults into d that the copying below relies
    // on, such as def.army holding one count per unit type.
    if (!parser.Parse(description, d) || !Check(d, error))
        return false;

    CMap world;
    const int32_t resources = int32_t(d.resources.size());
    const int32_t types = int32_t(d.units.size());
    std::vector<uint32_t> keys;
    // The four characters of a resource code become one key, with the first character in the
    // lowest byte.
    for (const std::string& code : d.resources)
        keys.push_back(uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
                       uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24);
    world.SetResourceKeys(keys.data(), resources);
    world.SetRecruitableCount(uint8_t(types));
    world.headerValue = uint32_t(d.header);
    world.secondHeaderValue = uint32_t(d.header2);
    if (!world.SetPlayerCount(int32_t(d.players.size())) || !world.SetProvinceCount(int32_t(d.provinces.size())) ||
        !world.SetExtraCount(int32_t(d.extras.size()))) {
        error = "out of memory";
        return false;
    }

    for (size_t i = 0; i < d.players.size(); ++i) {
        const PlayerDef& def = d.players[i];
        CPlayer& player = *world.GetPlayer(int32_t(i));
        player.id = uint8_t(i);
        player.capital = uint8_t(def.capital);
        for (int s = 0; s < 3; ++s)
            player.savedSkills[s] = uint8_t(def.skills[s]);
        player.computer = uint8_t(def.computer);
        player.savedHeroValue = def.heroValue;
        player.unitTypes.SetSize(types);
        player.army.savedCounts.SetSize(types);
        for (int32_t u = 0; u < types; ++u) {
            player.unitTypes[u] = def.units[size_t(u)].c_str();
            player.army.savedCounts[u] = int32_t(def.army[size_t(u)]);
        }
        player.savedTreasury.SetSize(resources);
        for (int32_t r = 0; r < resources; ++r)
            player.savedTreasury[r] = uint16_t(def.treasury[size_t(r)]);
    }
    for (size_t i = 0; i < d.provinces.size(); ++i) {
        const ProvinceDef& def = d.provinces[i];
        CProvince& province = *world.GetProvince(int32_t(i));
        SetBytes(province.savedResources, def.income, 0, size_t(resources));
        province.ownerId = uint8_t(def.owner);
        province.castled = def.castled ? 1 : 0;
        province.castle.packedFlags = uint8_t(def.packed);
        province.castle.buildings = uint8_t(def.buildings);
        province.castle.condition = uint8_t(def.condition);
        province.mapRect.Set(int32_t(def.rect[0]), int32_t(def.rect[1]), int32_t(def.rect[2]), int32_t(def.rect[3]));
        for (int c = 0; c < 4; ++c)
            province.coords[c] = Coord::Write(province.coords[c], int32_t(def.points[c]));
        // Owned provinces are marked garrisoned and take the counts Check filled in; unowned ones
        // get zero counts.
        province.garrisoned = def.owner != 255 ? 1 : 0;
        province.garrison.savedCounts.SetSize(types);
        for (int32_t u = 0; u < types; ++u)
            province.garrison.savedCounts[u] = province.garrisoned ? int32_t(def.garrison[size_t(u)]) : 0;
        SetBytes(province.neighbours, def.neighbours, 0, def.neighbours.size());
        province.neighbourCount = uint8_t(def.neighbours.size());
    }

    world.firstConditionKind = uint32_t(d.condition1Kind);
    MapConditionRecord& c = world.firstCondition;
    const std::vector<long>& b = d.condition1;
    // at() gives 0 past the end of the values, which happens when no condition1 statement was read
    // and the list is empty.
    auto at = [&b](size_t i) { return i < b.size() ? b[i] : 0; };
    // Each kind fills only its own fields; kinds without a case leave the record as it was.
    switch (d.condition1Kind) {
    case 0:
        c.byteA = uint8_t(at(0));
        break;
    case 1:
        c.byteB = uint8_t(at(0));
        break;
    case 2:
        c.army.savedCounts.SetSize(types);
        for (int32_t u = 0; u < types; ++u)
            c.army.savedCounts[u] = int32_t(at(size_t(u)));
        c.byteC = uint8_t(at(size_t(types)));
        c.byteD = uint8_t(at(size_t(types) + 1));
        break;
    case 3:
        SetBytes(c.bytes, b, 0, size_t(resources));
        c.byteE = uint8_t(at(size_t(resources)));
        c.byteF = uint8_t(at(size_t(resources) + 1));
        break;
    case 4:
        c.byteG = uint8_t(at(0));
        break;
    default:
        break;
    }
    world.secondConditionKind = uint32_t(d.condition2Kind);
    // The second condition's value is stored only for kind 1, as a byte, and for kind 2, as 16
    // bits.
    if (d.condition2Kind == 1 && d.condition2Value >= 0)
        world.secondConditionByte = uint8_t(d.condition2Value);
    if (d.condition2Kind == 2 && d.condition2Value >= 0)
        world.secondConditionValue = uint16_t(d.condition2Value);
    for (size_t i = 0; i < d.extras.size(); ++i) {
        const ExtraDef& def = d.extras[i];
        MapExtraRecord& extra = *world.GetExtra(int32_t(i));
        extra.value = uint16_t(def.value);
        extra.kind = uint8_t(def.kind);
        // An extra record's bytes begin with the per-player bytes; only kinds 0 and 1 take the
        // per-resource bytes that follow, each into its own list.
        SetBytes(extra.playerBytes, def.bytes, 0, d.players.size());
        if (def.kind == 0)
            SetBytes(extra.firstResources, def.bytes, d.players.size(), size_t(resources));
        else if (def.kind == 1)
            SetBytes(extra.secondResources, def.bytes, d.players.size(), size_t(resources));
    }

    // The built world is checked once more for capitals, owners and neighbours before anything is
    // written.
    if (!world.CheckIndices()) {
        error = "the world does not hold together (capitals, owners or neighbours)";
        return false;
    }
    // Serializing runs twice: first into a sizer to learn the length and refuse more than 65535
    // bytes, then into a buffer of exactly that size.
    CStreamSizer sizer;
    world.Serialize(sizer);
    if (sizer.Size() > 0xFFFF) {
        error = "the world stream takes " + std::to_string(sizer.Size()) + " bytes; a mission holds at most 65535";
        return false;
    }
    worldStream.resize(sizer.Size());
    CMemWriter writer(worldStream.data(), uint32_t(worldStream.size()));
    world.Serialize(writer);
    if (writer.HasError()) {
        error = "the world stream could not be written";
        worldStream.clear();
        return false;
    }

    // The mission text is the title, then the player names in id order, then the province names in
    // index order, each ending in CR LF.
    missionText = d.title + "\r\n";
    for (const PlayerDef& p : d.players)
        missionText += p.name + "\r\n";
    for (const ProvinceDef& v : d.provinces)
        missionText += v.name + "\r\n";
    return true;
}

} // namespace MissionCompiler
