// The folder search of a window that deletes itself when closed. The search
// lets events run, so the window can be asked to close while the search still
// works on it: the close is put off, the search stops at its next step, and
// the window closes once the search has returned. A click among those events
// can also start a new search inside the running one.
#pragma once

class QCloseEvent;
class QWidget;

class WindowSearch
{
public:
    explicit WindowSearch(QWidget *window) : window_(window) {}

    // Held for the whole of one search.
    class Running
    {
    public:
        explicit Running(WindowSearch &search);
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

        // False once a search started inside this one has begun.
        bool current() const { return number_ == search_.started_; }

    private:
        WindowSearch &search_;
        int number_;
    };

    // For the window's close event: while a search runs, stops it, puts the close off and says so.
    [[nodiscard]] bool putOffClose(QCloseEvent *event);

private:
    QWidget *window_;
    int running_ = 0;
    int started_ = 0;
    bool closeWhenDone_ = false;
};
