#pragma once

// A page of line boxes for the paging tables: lines in document coordinates,
// a page height and a scroll position clamped like a view's.

#include "quillery/reader/PageSurface.h"

#include <QHash>
#include <algorithm>
#include <vector>

class FakePage : public PageSurface
{
public:
    std::vector<LineBand> lines; // document coordinates, in order
    int height = 0;
    int page = 600;
    int control = 600;
    int top = 0;
    int bar = -1;
    QHash<QString, int> names;

    // `count` lines of `lineHeight` from `from` on, `gap` pixels apart; the height follows.
    FakePage &text(int count, int lineHeight = 20, int from = 0, int gap = 0)
    {
        int y = from;
        for (int i = 0; i < count; ++i, y += lineHeight + gap)
            lines.push_back({y, y + lineHeight, false, true});
        height = std::max(height, y);
        return *this;
    }
    // Empty paragraphs: lines with nothing to read.
    FakePage &blank(int count, int lineHeight, int from)
    {
        text(count, lineHeight, from);
        for (auto it = lines.end() - count; it != lines.end(); ++it)
            it->blank = true;
        return *this;
    }
    FakePage &picture(int from, int pictureHeight)
    {
        lines.push_back({from, from + pictureHeight, true, true});
        std::sort(lines.begin(), lines.end(), [](const LineBand &a, const LineBand &b) { return a.top < b.top; });
        height = std::max(height, from + pictureHeight);
        return *this;
    }

    int scrollTop() override { return top; }
    int scrollHeight() override { return height; }
    int pageHeight() override { return page; }
    int controlHeight() override { return control; }
    void scrollTo(int y) override { top = std::clamp(y, 0, std::max(0, height - page)); }
    LineBand lineAt(int y) override
    {
        for (const LineBand &line : lines)
            if (line.bottom > top + y)
                return client(line);
        return {};
    }
    LineBand lineAfter(const LineBand &line) override
    {
        for (const LineBand &next : lines)
            if (next.top >= top + line.bottom)
                return client(next);
        return {};
    }
    LineBand lineBefore(const LineBand &line) override
    {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->bottom <= top + line.top)
                return client(*it);
        return {};
    }
    int namedElementTop(const QString &name) override { return names.value(name, -1); }
    void setBarValue(int value) override { bar = value; }
    // Selections: what was selected, and the client top an element selection reports.
    int selectedTop = -1;
    int selectedSourceIndex = -1;
    bool elementSelected = false;
    int selectElementText(const HtmlElement &) override
    {
        elementSelected = true;
        return selectedTop;
    }
    void selectSourceIndex(int sourceIndex) override { selectedSourceIndex = sourceIndex; }

private:
    LineBand client(LineBand line) const
    {
        line.top -= top;
        line.bottom -= top;
        return line;
    }
};
