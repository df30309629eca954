// The lines of the book's file for the view's text. The view lays a book out anew (its own
// line breaks and indenting), so a line of the view's text is not the file's line; this map
// names the file's line for a place in the view's text, as long as the view holds what the
// file holds.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace verexa {

struct FilePlace {
    qsizetype line = 1;     // from 1
    qsizetype column = 1;   // from 1
    qsizetype position = 0; // in the file's text, from 0
};

class FileLineMap {
public:
    // The text of the file that the view is about to show; it is matched with the view's
    // text once the view holds it (SetViewText). Any earlier map is gone.
    void SetFileText(const QString &fileText);
    // Matches the view's text with the file text set last; nothing when none waits.
    void SetViewText(const QString &viewText);
    // The view's text is no longer the file's: its own lines count.
    void Clear();

    bool IsSet() const { return set_; }
    // A file text waits for the view's text (worth making only then).
    bool WaitsForViewText() const { return pending_; }
    // The file's line and column of a position in the view's text; nothing when no map is set.
    std::optional<FilePlace> PlaceOf(qsizetype viewPosition) const;

private:
    // From `view` on, the view's text goes on as the file's text does from `file`.
    struct Anchor {
        std::int32_t view;
        std::int32_t file;
    };
    QString pendingFileText_;
    bool pending_ = false;
    bool set_ = false;
    std::vector<Anchor> anchors_;
    std::vector<std::int32_t> fileLineStarts_; // where each line after the first begins
    qsizetype fileSize_ = 0;
};

} // namespace verexa
