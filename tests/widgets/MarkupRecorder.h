#pragma once
// A markup sink that writes down what it is told, for the scanner's tests and fuzz target.
// Events read "text(W)", "tag(N)", "attr(N:V)", "space(L)", "tagend", "end".

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/MarkupScanner.h"

class MarkupRecorder : public IMarkupSink {
public:
    struct Event {
        char kind; // 'T' text, 'G' tag, 'A' attribute, 'S' space, 'E' tag end, 'N' end
        std::string a, b;
        uint32_t length = 0;

        bool operator==(const Event&) const = default;
    };

    std::vector<Event> events;

    void OnText(const CString& word) override { events.push_back({'T', word.GetText(), {}}); }
    void OnTag(const CString& name) override { events.push_back({'G', name.GetText(), {}}); }
    void OnAttribute(const CString& name, const CString& value) override
    {
        events.push_back({'A', name.GetText(), value.GetText()});
    }
    void OnSpace(uint16_t length) override { events.push_back({'S', {}, {}, length}); }
    void OnTagEnd() override { events.push_back({'E', {}, {}}); }
    void OnEnd() override { events.push_back({'N', {}, {}}); }

    static std::string Describe(const std::vector<Event>& events)
    {
        std::string out;
        for (const Event& e : events) {
            if (!out.empty())
                out += ", ";
            switch (e.kind) {
            case 'T': out += "text(" + e.a + ")"; break;
            case 'G': out += "tag(" + e.a + ")"; break;
            case 'A': out += "attr(" + e.a + ":" + e.b + ")"; break;
            case 'S': out += "space(" + std::to_string(e.length) + ")"; break;
            case 'E': out += "tagend"; break;
            default: out += "end"; break;
            }
        }
        return out;
    }
    std::string Describe() const { return Describe(events); }

    // Neighbouring separator runs as one: what a slice boundary inside a run splits.
    static std::vector<Event> MergeSpaces(const std::vector<Event>& events)
    {
        std::vector<Event> merged;
        for (const Event& e : events) {
            if (e.kind == 'S' && !merged.empty() && merged.back().kind == 'S')
                merged.back().length += e.length;
            else
                merged.push_back(e);
        }
        return merged;
    }

    // Empty when the calls came in the order every sink relies on, else what went wrong.
    // A tag's end comes right after its name or attributes, before anything else; an item
    // after a quoted run is still an attribute of that tag, so it may follow the run's word
    // (and the tag end delivered before it), but never a separator run.
    static std::string OrderFault(const std::vector<Event>& events)
    {
        bool afterTagToken = false;
        bool inTag = false;
        for (size_t i = 0; i < events.size(); ++i) {
            const Event& e = events[i];
            switch (e.kind) {
            case 'T':
            case 'S':
            case 'G':
                if (afterTagToken)
                    return "word, run or tag without the tag end before it";
                if (e.kind != 'S' && e.a.empty())
                    return "empty word or tag name";
                if (e.kind == 'S' && e.length == 0)
                    return "empty separator run";
                if (e.kind != 'T')
                    inTag = e.kind == 'G';
                break;
            case 'A':
                if (!inTag)
                    return "attribute outside a tag";
                break;
            case 'E':
                if (!afterTagToken)
                    return "tag end not after a tag";
                break;
            default:
                if (i + 1 != events.size())
                    return "events after the end";
                break;
            }
            afterTagToken = e.kind == 'G' || e.kind == 'A';
        }
        if (events.empty() || events.back().kind != 'N')
            return "no end";
        return {};
    }
};
