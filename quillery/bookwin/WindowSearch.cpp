#include "quillery/bookwin/WindowSearch.h"

#include "quillery/core/FolderWalkers.h"
#include "quillery/core/RunFlags.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QWidget>

#include <utility>

WindowSearch::Running::Running(WindowSearch &search)
    : search_(search)
    , number_(++search.started_)
{
    ++search_.running_;
}

WindowSearch::Running::~Running()
{
    // Closed once the click that started the search has done its last step on the window.
    if (--search_.running_ == 0 && std::exchange(search_.closeWhenDone_, false))
        QMetaObject::invokeMethod(search_.window_, &QWidget::close, Qt::QueuedConnection);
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
