/*
 * Reads a list of preset texts from the UI node after the view's own placement values, each preset
 * taken as a text resource or a translated locale key, then reads the alignment and the node's
 * colour. SetText puts that colour and the view's alignment back before every new text. The preset
 * accessors only read or replace entries within the list; none add to it.
 */
#include "widgets/RichTextWnd.h"

#include "core/DataToString.h"
#include "core/ResourceLoads.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

namespace {

// Placement (6 values) and the preset count come before the presets.
constexpr int32_t kValuesBeforePresets = 7;

} // namespace

CRichTextWnd::CRichTextWnd(CWindow* parent, const CString& path, bool load) : CRichTextView(parent, path, false)
{
    // This class's Load, called by name after the base constructor was told not to load.
    if (load)
        CRichTextWnd::Load(false);
}

CRichTextWnd::~CRichTextWnd()
{
    Teardown();
    m_presets.SetSize(0);
}

void* CRichTextWnd::GetInterface(int id)
{
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CRichTextView::GetInterface(id);
}

bool CRichTextWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    m_presets.SetSize(0);
    // A count above what the node holds reads only the presets present.
    int32_t count = UIReader.NextValue();
    const int32_t present = int32_t(UIReader.NodeValueCount(UIReader.GetSelectedNode())) - kValuesBeforePresets;
    // A node of 10 values has 3 present, so a count of 5 reads 3.
    if (count > present)
        count = present < 0 ? 0 : present;
    CString lastFound; // of the text resources this load found
    CString text;
    for (int32_t i = 0; i < count; ++i) {
        const CString entry = CUIMgr::ReadString();
        // An empty first entry gives an empty preset.
        if (entry.IsEmpty()) {
            // the entry before it again
        } else if (entry[0] == '/' || entry[0] == '~') {
            const CString path = entry[0] == '/' ? entry : UIReader.GetCurrentPath() + entry.Mid(1);
            RawData raw;
            if (LoadRawTextRes(path, kTagText, raw))
                lastFound = DataToString(raw);
            text = lastFound;
        } else {
            text = CUIMgr::Translate(entry);
        }
        m_presets.Append(text); // a list that cannot grow loses the preset
    }
    SetHAlign(CUIMgr::ReadHAlign(), false);
    m_nodeColour = UIReader.NextValue();
    if (!reload && m_presets.GetSize() > 0)
        SetText(m_presets[0], false);
    return FinishLoad(saved);
}

void CRichTextWnd::SetText(const CString& text, bool repaint)
{
    // Stored first because each layout takes its text colour from the view.
    SetTextColour(uint8_t(m_nodeColour));
    SetHAlign(GetHAlign(), true);
    CWindow::SetText(text, repaint);
}

void CRichTextWnd::ShowPreset(int32_t index, bool repaint)
{
    if (index >= 0 && index < m_presets.GetSize())
        SetText(CString(m_presets[index]), repaint);
}

void CRichTextWnd::GetPreset(uint8_t index, CString& out) const
{
    // Out of range leaves out unchanged; a uint8_t index reaches at most entry 255.
    if (index < m_presets.GetSize())
        out = m_presets[index];
}

void CRichTextWnd::SetPreset(uint8_t index, const CString& text)
{
    if (index < m_presets.GetSize())
        m_presets[index] = text;
}
