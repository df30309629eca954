#pragma once

// The paging's view of the book's HtmlView: scroll metrics from its layout,
// and the page's lines taken from the layout's line boxes (text lines, empty
// paragraphs, rules, and table rows as whole lines). The height is the
// layout's estimate until the background layout has reached the end, so no
// step lays the whole book out.

#include "quillery/reader/PageSurface.h"

#include <functional>
#include <vector>

class HtmlView;

class ViewPageSurface : public PageSurface
{
public:
    explicit ViewPageSurface(HtmlView &view);

    int scrollTop() override;
    int scrollHeight() override;
    int pageHeight() override;
    int controlHeight() override;
    void scrollTo(int y) override;
    LineBand lineAt(int y) override;
    LineBand lineAfter(const LineBand &line) override;
    LineBand lineBefore(const LineBand &line) override;
    int namedElementTop(const QString &name) override;
    void setBarValue(int value) override;
    int selectElementText(const HtmlElement &element) override;
    void selectSourceIndex(int sourceIndex) override;

    // Where the bar's value goes (the window's page scroll bar).
    std::function<void(int)> barValueSink;

private:
    // The lines in the document band [top, bottom), in document coordinates.
    std::vector<LineBand> linesIn(double top, double bottom);
    LineBand toClient(LineBand line);

    HtmlView &view;
};
