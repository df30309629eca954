#include "quillery/bookwin/WindowSearch.h"

#include "quillery/core/FolderWalkers.h"
#include "quillery/core/RunFlags.h"

#include <QCloseEvent>
#include <QWidget>

#include <utility>

WindowSearch::Running::Running(WindowSearch &search)
    : search_(search)
{
    ++search_.running_;
}

WindowSearch::Running::~Running()
{
    if (--search_.running_ == 0 && std::exchange(search_.closeWhenDone_, false))
        search_.window_->close();
}

bool WindowSearch::putOffClose(QCloseEvent *event)
{
    if (running_ == 0)
        return false;
    FileSearchStatus = FileSearchCanceled;
    closeWhenDone_ = true;
    event->ignore();
    return true;
}
