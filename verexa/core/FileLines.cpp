#include "verexa/core/FileLines.h"

#include <algorithm>
#include <utility>

namespace verexa {

namespace {

// The view's layout changes only the blanks between the characters of the book, with a few
// exceptions that the matching steps over: the tree layout writes every attribute in double
// quotes and an empty element as "<a/>", decodes character references, and the view adds the
// editor's name to the document info and writes its own declaration.
bool isBlank(QChar c)
{
    // One comparison for the characters of the text: none of the four is above a blank.
    return c.unicode() <= u' ' && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n');
}

qsizetype nextNonBlank(const QString &text, qsizetype from)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    while (from < size && isBlank(data[from]))
        ++from;
    return from;
}

// Characters one text may hold that the other lacks before the two agree again (the document
// info the view adds to a book that has none is about 300), and how many characters (blanks
// aside) must agree to call it so.
constexpr int MaxSkip = 320;
constexpr int AgreeingLength = 8;

// Up to `count` positions of characters other than blanks, from `from` on.
std::vector<qsizetype> nonBlankPositions(const QString &text, qsizetype from, int count)
{
    std::vector<qsizetype> positions;
    positions.reserve(size_t(count));
    for (qsizetype at = from; at < text.size() && int(positions.size()) < count; ++at) {
        if (!isBlank(text.at(at)))
            positions.push_back(at);
    }
    return positions;
}

struct Texts {
    const QString &file;
    const QString &view;
};

// Whether the texts agree from the a-th and b-th collected characters on (both ending together counts).
bool agreeFrom(const Texts &texts, const std::vector<qsizetype> &inFile, size_t a, const std::vector<qsizetype> &inView,
               size_t b)
{
    for (size_t k = 0; k < size_t(AgreeingLength); ++k) {
        const bool fileEnds = a + k >= inFile.size();
        const bool viewEnds = b + k >= inView.size();
        if (fileEnds || viewEnds)
            return fileEnds && viewEnds;
        if (texts.file.at(inFile[a + k]) != texts.view.at(inView[b + k]))
            return false;
    }
    return true;
}

// After the texts part at `file` and `view`, the nearest places where they agree again, with at
// most `skip` characters left behind in each: the fewest in both together.
bool agreeWithin(const Texts &texts, qsizetype &file, qsizetype &view, int skip)
{
    const int window = skip + AgreeingLength;
    const std::vector<qsizetype> inFile = nonBlankPositions(texts.file, file, window);
    const std::vector<qsizetype> inView = nonBlankPositions(texts.view, view, window);
    for (int skipped = 1; skipped <= 2 * skip; ++skipped) {
        for (int a = std::max(0, skipped - skip); a <= std::min(skipped, skip); ++a) {
            const size_t b = size_t(skipped - a);
            if (size_t(a) > inFile.size() || b > inView.size() || !agreeFrom(texts, inFile, size_t(a), inView, b))
                continue;
            file = size_t(a) < inFile.size() ? inFile[size_t(a)] : texts.file.size();
            view = b < inView.size() ? inView[b] : texts.view.size();
            return true;
        }
    }
    return false;
}

// Most partings are a character or a reference written otherwise: a short look first.
bool agreeNearby(const Texts &texts, qsizetype &file, qsizetype &view)
{
    return agreeWithin(texts, file, view, 12) || agreeWithin(texts, file, view, MaxSkip);
}

// Where the tag that holds `at` begins ("<"), or `at` when it stands in no tag.
qsizetype tagStartOf(const QString &text, qsizetype at)
{
    const qsizetype open = at < text.size() ? text.lastIndexOf(u'<', at) : -1;
    return open >= 0 && text.indexOf(u'>', open) >= at ? open : at;
}

// A longer part only one text holds (the pictures of a saved file, a long DOCTYPE): the next
// tags of the view, from the one the texts parted in, each looked for as written further on in the file.
bool agreeAtLaterTag(const Texts &texts, qsizetype &file, qsizetype &view)
{
    const qsizetype fileFrom = tagStartOf(texts.file, file);
    qsizetype at = tagStartOf(texts.view, view);
    for (int tried = 0; tried < 32; ++tried) {
        const qsizetype open = texts.view.indexOf(u'<', at);
        const qsizetype close = open < 0 ? -1 : texts.view.indexOf(u'>', open);
        if (close < 0)
            return false;
        const qsizetype found = texts.file.indexOf(QStringView(texts.view).mid(open, close + 1 - open), fileFrom);
        if (found >= 0) {
            file = found;
            view = open;
            return true;
        }
        at = close + 1;
    }
    return false;
}

} // namespace

void FileLineMap::SetFileText(const QString &fileText)
{
    Clear();
    pendingFileText_ = fileText;
    pending_ = true;
}

void FileLineMap::Clear()
{
    pendingFileText_.clear();
    pending_ = false;
    set_ = false;
    anchors_.clear();
    fileLineStarts_.clear();
}

void FileLineMap::SetViewText(const QString &viewText)
{
    if (!pending_)
        return;
    const QString file = pendingFileText_;
    Clear();
    const Texts texts{file, viewText};
    qsizetype f = nextNonBlank(file, 0);
    qsizetype v = nextNonBlank(viewText, 0);
    qsizetype lastShift = -1 - file.size() - viewText.size(); // no shift of two texts is this
    std::pair<qsizetype, qsizetype> lastAgreement{-1, -1};
    const QChar *fileData = file.constData();
    const QChar *viewData = viewText.constData();
    const qsizetype fileEnd = file.size();
    const qsizetype viewEnd = viewText.size();
    while (f < fileEnd && v < viewEnd) {
        if (fileData[f] != viewData[v]) {
            const bool agreed = agreeNearby(texts, f, v) || agreeAtLaterTag(texts, f, v);
            // A tag found again where the walk has been would part the texts there once more.
            if (!agreed || std::pair(f, v) == lastAgreement) {
                Clear(); // the view's text is not the file's: its own lines count
                return;
            }
            lastAgreement = {f, v};
        }
        if (f >= fileEnd || v >= viewEnd)
            break;
        if (f - v != lastShift) {
            // Matching again from a tag's start may go back to the place of the last anchor.
            while (!anchors_.empty() && anchors_.back().view >= v)
                anchors_.pop_back();
            anchors_.push_back({std::int32_t(v), std::int32_t(f)});
            lastShift = f - v;
        }
        // A run of equal characters keeps the shift.
        do {
            ++f;
            ++v;
        } while (f < fileEnd && v < viewEnd && fileData[f] == viewData[v] && !isBlank(fileData[f]));
        f = nextNonBlank(file, f);
        v = nextNonBlank(viewText, v);
    }
    // CR, LF and CR LF each end a line.
    for (qsizetype at = 0; at < fileEnd; ++at) {
        if (fileData[at] == u'\n' || (fileData[at] == u'\r' && (at + 1 == fileEnd || fileData[at + 1] != u'\n')))
            fileLineStarts_.push_back(std::int32_t(at + 1));
    }
    fileSize_ = file.size();
    set_ = !anchors_.empty();
}

std::optional<FilePlace> FileLineMap::PlaceOf(qsizetype viewPosition) const
{
    if (!set_)
        return std::nullopt;
    auto next = std::upper_bound(anchors_.begin(), anchors_.end(), viewPosition,
                                 [](qsizetype position, const Anchor &anchor) { return position < anchor.view; });
    qsizetype file = anchors_.front().file; // the blanks before the first character
    if (next != anchors_.begin()) {
        const Anchor &anchor = *(next - 1);
        file = anchor.file + (viewPosition - anchor.view);
        // What the view alone holds stands where the file goes on.
        if (next != anchors_.end())
            file = std::min<qsizetype>(file, next->file);
    }
    file = std::clamp<qsizetype>(file, 0, fileSize_);
    const auto line = std::upper_bound(fileLineStarts_.begin(), fileLineStarts_.end(), file);
    const qsizetype lineStart = line == fileLineStarts_.begin() ? 0 : *(line - 1);
    return FilePlace{qsizetype(line - fileLineStarts_.begin()) + 1, file - lineStart + 1, file};
}

} // namespace verexa
