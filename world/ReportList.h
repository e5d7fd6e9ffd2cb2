#pragma once
// A controller's turn reports: entries of a kind and a text, in the order they happened.
// The strategic library (not built yet) adds its battle entries on top of this record.

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"

struct ReportEntry {
    int32_t kind = 0;
    CString text;
};

class CReportList {
public:
    static constexpr int32_t kCastleBuilt = 22; // a construction in a province was completed

    CReportList() = default;
    ~CReportList() { RemoveAll(); }
    CReportList(const CReportList&) = delete;
    CReportList& operator=(const CReportList&) = delete;

    // Appends {kind, a shared copy of the text}; false (nothing added) when out of memory.
    bool Add(int32_t kind, const CString& text);
    void RemoveAll();

    int32_t GetCount() const { return m_entries.GetSize(); }
    const ReportEntry& GetAt(int32_t i) const { return *m_entries[i]; }

private:
    CGrowArray<ReportEntry*> m_entries; // owned
};
