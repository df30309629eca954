#pragma once

// A stand-in for a web pane: it records what the window asks of it, keeps a simple history, and lets a test
// raise the pane's events by hand.

#include "shelfrove/browser/BrowserPane.h"

#include <QStringList>

class FakePane : public BrowserPane
{
public:
    using BrowserPane::BrowserPane;

    QStringList navigations; // every address asked for
    QStringList history; // pages gone to, in order
    int position = -1;
    int zoom = 2;
    int stops = 0;
    int refreshes = 0;
    int focusRequests = 0;
    QString url, title;
    QStringList found;

    void Navigate(const QString &address) override
    {
        navigations << address;
        history = history.mid(0, position + 1);
        history << address;
        position = history.size() - 1;
        url = address;
    }
    bool GoBack() override { return Go(-1); }
    bool GoForward() override { return Go(1); }
    bool Refresh() override { return ++refreshes, !url.isEmpty(); }
    void Stop() override { ++stops; }
    QString LocationURL() const override { return url; }
    QString LocationName() const override { return title; }
    int ZoomLevel() const override { return zoom; }
    bool SetZoomLevel(int level) override
    {
        if (level < 0 || level > LargestZoomLevel)
            return false;
        zoom = level;
        return true;
    }
    void FindText(const QString &text, bool, bool) override { found << text; }
    void FocusPage() override { ++focusRequests; }

private:
    bool Go(int step)
    {
        const int target = position + step;
        if (target < 0 || target >= history.size())
            return false;
        position = target;
        url = history[target];
        return true;
    }
};
