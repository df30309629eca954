#pragma once

// The busy frame of a command that works through many elements of the book:
// the hourglass and a locked page box while it runs, "prefix + percent %" in
// the status line for each pass, and at the end the pointer, status line and
// page box restored and the book marked changed.

#include <QString>

class BulkProgress
{
public:
    explicit BulkProgress(int passes);
    ~BulkProgress();
    BulkProgress(const BulkProgress &) = delete;
    BulkProgress &operator=(const BulkProgress &) = delete;

    // Pass `k` (from 0) of the command's passes, under `prefix`.
    void Pass(const QString &prefix, int k);
    // A second loop of the same frame with its own number of passes.
    void Restart(int passes);

private:
    int passes;
};
