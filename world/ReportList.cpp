#include "world/ReportList.h"

#include <new>

bool CReportList::Add(int32_t kind, const CString& text)
{
    ReportEntry* entry = new (std::nothrow) ReportEntry;
    if (!entry)
        return false;
    entry->kind = kind;
    entry->text = text;
    if (m_entries.Append(entry) < 0) {
        delete entry;
        return false;
    }
    return true;
}

void CReportList::RemoveAll()
{
    for (int32_t i = m_entries.GetSize() - 1; i >= 0; --i)
        delete m_entries[i];
    m_entries.SetSize(0);
}
