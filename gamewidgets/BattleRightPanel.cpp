/*
 * Builds the panel's child widgets from the UI description under the panel's path, then fills the
 * name, the four value labels and the extras text from a unit type. Captions and icons are only
 * loaded, never written later.
 */
#include "gamewidgets/BattleRightPanel.h"

#include <new>

#include "gamewidgets/UnitValues.h"
#include "ui/ImageWnd.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "world/UnitType.h"

CBattleRightPanel::CBattleRightPanel(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // The push is undone only if it succeeded; when it fails, or the path is empty or not found,
    // every child is still created, just not loaded from the description.
    const bool pushed = UIReader.PushPos();
    const bool load = pushed && !path.IsEmpty() && UIReader.Enter(path);
    static const char* const kCaptions[4] = {"LblMelee", "LblRanged", "LblHP", "LblMoveSpeed"};
    static const char* const kIcons[4] = {"IcoMelee", "IcoRanged", "IcoHP", "IcoMoveSpeed"};
    static const char* const kValues[4] = {"LblMeleeVal", "LblRangedVal", "LblHPVal", "LblMoveSpeedVal"};
    m_name = new (std::nothrow) CLabelWnd(this, "LblName", load);
    for (int i = 0; i < 4; ++i)
        m_captions[i] = new (std::nothrow) CRichTextWnd(this, kCaptions[i], load);
    for (int i = 0; i < 4; ++i)
        m_icons[i] = new (std::nothrow) CImageWnd(this, kIcons[i], load);
    for (int i = 0; i < 4; ++i)
        m_values[i] = new (std::nothrow) CLabelWnd(this, kValues[i], load);
    m_extras = new (std::nothrow) CRichTextView(this, "RtExtras", load);
    if (pushed)
        UIReader.PopPos();
}

CBattleRightPanel::~CBattleRightPanel() { Teardown(); }

void CBattleRightPanel::SetUnitType(const CUnitType* type)
{
    if (!type)
        return;
    if (m_name)
        m_name->SetText(type->GetDisplayName(), true);
    const UnitValueTexts values = FormatUnitValues(*type);
    if (m_extras)
        m_extras->SetText(values.extras, true);
    // Same order as kValues, so numbers[i] goes to m_values[i]; any child whose nothrow allocation
    // failed is null and is skipped.
    const CString* numbers[4] = {&values.melee, &values.ranged, &values.hitPoints, &values.moveSpeed};
    for (int i = 0; i < 4; ++i)
        if (m_values[i])
            m_values[i]->SetText(*numbers[i], true);
}
