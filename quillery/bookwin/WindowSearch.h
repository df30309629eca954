// The folder search of a window that deletes itself when closed. The search
// lets events run, so the window can be asked to close while the search still
// works on it: the close is put off, the search stops at its next step, and
// the window closes once the search has returned.
#pragma once

class QCloseEvent;
class QWidget;

class WindowSearch
{
public:
    explicit WindowSearch(QWidget *window) : window_(window) {}

    // Held for the whole of one search, from the click to its last effect on the window.
    class Running
    {
    public:
        explicit Running(WindowSearch &search);
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        WindowSearch &search_;
    };

    // For the window's close event: while a search runs, stops it, puts the close off and says so.
    [[nodiscard]] bool putOffClose(QCloseEvent *event);

private:
    QWidget *window_;
    int running_ = 0; // a search can start inside another
    bool closeWhenDone_ = false;
};
