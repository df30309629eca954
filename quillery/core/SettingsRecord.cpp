#include "quillery/core/SettingsRecord.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/MainDefinition.h"

#include <QtEndian>
#include <cstring>
#include <limits>

namespace {

using ScalarRef = std::variant<qint16 *, float *, quint32 *, QString *>;
using ListRef = std::variant<QStringList *, QList<double> *, QList<qint32> *, QList<qint16> *>;

enum ScalarKind { FieldInt16, FieldFloat32, FieldRaw32, FieldString };

struct ScalarField
{
    ScalarKind kind;
    ScalarRef global;
    ScalarField(ScalarKind k, qint16 *g)
        : kind(k)
        , global(g)
    {
    }
    ScalarField(ScalarKind k, float *g)
        : kind(k)
        , global(g)
    {
    }
    ScalarField(ScalarKind k, quint32 *g)
        : kind(k)
        , global(g)
    {
    }
    ScalarField(ScalarKind k, QString *g)
        : kind(k)
        , global(g)
    {
    }
};

// The scalar settings in file order.
const std::vector<ScalarField> &ScalarFields()
{
    static const std::vector<ScalarField> fields = {
        {FieldInt16, &KeepBookFormat},
        {FieldInt16, &WordDetectTitlesByKeywords},
        {FieldInt16, &AlwaysUseKeywords},
        {FieldInt16, &WordHtmlDetectTitlesByBold},
        {FieldInt16, &MaxWordTitleLength},
        {FieldInt16, &WordHtmlKeepAllBreaks},
        {FieldInt16, &ReformatHtml},
        {FieldString, &LastFormatType},
        {FieldInt16, &FindEpigraphs},
        {FieldInt16, &MaxEpigraphLength},
        {FieldInt16, &FindVerses},
        {FieldInt16, &MaxVerseLength},
        {FieldInt16, &TxtKeepPictures},
        {FieldInt16, &TxtKeepBookmarksLinks},
        {FieldInt16, &TxtKeepStyles},
        {FieldInt16, &ImportMakeBookmarks},
        {FieldInt16, &ImportMakeContents},
        {FieldInt16, &InsertPageBreaks},
        {FieldInt16, &RemoveTablesIn},
        {FieldInt16, &ConvertTablesToText},
        {FieldInt16, &ConvertTablesToHtml},
        {FieldInt16, &RemoveBookmarksIn},
        {FieldInt16, &RemoveWebLinksIn},
        {FieldInt16, &RemovePicturesIn},
        {FieldInt16, &CleanBookGarbageIn},
        {FieldString, &BookLanguage},
        {FieldInt16, &RemoveTablesOut},
        {FieldInt16, &ConvertTablesToTextOut},
        {FieldInt16, &RemoveBookmarksOut},
        {FieldInt16, &RemovePicturesOut},
        {FieldInt16, &Fb2SectionsImport},
        {FieldInt16, &KeepEmptyLinesOnPaste},
        {FieldInt16, &LoadLastFile},
        {FieldInt16, &NoFinishedBook},
        {FieldInt16, &PopUpNotes},
        {FieldInt16, &WinPlaySounds},
        {FieldInt16, &RussianInterface},
        {FieldInt16, &NotSavedWarning},
        {FieldInt16, &OwnSpellCheck},
        {FieldInt16, &MultiLangSupport},
        {FieldInt16, &UseWordForLit},
        {FieldInt16, &DocRtfAdvanced},
        {FieldInt16, &SpareInt01},
        {FieldInt16, &SpareInt02},
        {FieldInt16, &SpareInt03},
        {FieldString, &BookAuthorColor},
        {FieldString, &BookTitleColor},
        {FieldString, &TitleColor},
        {FieldString, &SubtitleColor},
        {FieldString, &VerseColor},
        {FieldString, &EpigraphColor},
        {FieldString, &TextAuthorColor},
        {FieldFloat32, &MainWindowLeft},
        {FieldFloat32, &MainWindowTop},
        {FieldFloat32, &MainWindowWidth},
        {FieldFloat32, &MainWindowHeight},
        {FieldString, &LastOpenFolder},
        {FieldString, &LastSaveAsFolder},
        {FieldString, &SpareStr01},
        {FieldString, &LastPictureFolder},
        {FieldString, &SpareStr02},
        {FieldString, &SpareStr03},
        {FieldString, &DefaultTextEncoding},
        {FieldRaw32, &SpareNum01},
        {FieldRaw32, &SpareNum02},
        {FieldString, &TxtReformatInfo},
        {FieldString, &ScrollMode},
        {FieldString, &FindBookSearchFolder},
        {FieldInt16, &StartInReaderMode},
        {FieldString, &RocketLibrarianExe},
        {FieldString, &EbookLibrarianExe},
        {FieldInt16, &SpareInt04},
        {FieldInt16, &SpareInt05},
        {FieldInt16, &SpareInt06},
        {FieldInt16, &SpareInt07},
        {FieldInt16, &SpareInt08},
        {FieldFloat32, &AutoScrollSpeed},
        {FieldString, &SpareStr04},
        {FieldString, &SpareStr05},
        {FieldInt16, &SpareInt09},
        {FieldInt16, &SpareInt10},
        {FieldString, &SpareStr06},
        {FieldString, &SpareStr07},
        {FieldInt16, &SpareInt11},
        {FieldFloat32, &SpareNum03},
        {FieldFloat32, &SpareNum04},
        {FieldFloat32, &SpareNum05},
        {FieldInt16, &SpareInt12},
        {FieldInt16, &SpareInt13},
        {FieldInt16, &SpareInt14},
        {FieldString, &SpareStr08},
        {FieldInt16, &SpareInt15},
        {FieldInt16, &TxtExportIndent},
        {FieldInt16, &SpareInt16},
        {FieldInt16, &SpareInt17},
        {FieldInt16, &SpareInt18},
        {FieldInt16, &SpareInt19},
        {FieldInt16, &SpareInt20},
        {FieldInt16, &SpareInt21},
        {FieldInt16, &SpareInt22},
        {FieldInt16, &SpareInt23},
        {FieldString, &DoDiruzirozeExe},
        {FieldInt16, &Fb2BookForLibrary},
        {FieldInt16, &Fb2ImportDescription},
        {FieldString, &Fb2IdPrefix},
        {FieldString, &Fb2DashesLength},
        {FieldInt16, &Fb2KeepUnicode},
        {FieldInt16, &Fb2LatinFileName},
        {FieldInt16, &Fb2KeepPictureSizes},
        {FieldInt16, &Fb2MultiEmptyLines},
        {FieldInt16, &Fb2RemoveEmptyLines},
        {FieldInt16, &Fb2RemoveLineEnds},
        {FieldInt16, &Fb2ZipFile},
        {FieldString, &Fb2Encoding},
        {FieldString, &SpareStr09},
        {FieldString, &SpareStr10},
        {FieldInt16, &SpareInt24},
        {FieldString, &SpareStr11},
        {FieldInt16, &SpareInt25},
        {FieldString, &SpareStr12},
        {FieldInt16, &SpareInt26},
        {FieldInt16, &SpareInt27},
        {FieldInt16, &SpareInt28},
        {FieldInt16, &SpareInt29},
        {FieldInt16, &SpareInt30},
        {FieldString, &SpareStr13},
        {FieldString, &SpareStr14},
        {FieldString, &SpareStr15},
        {FieldInt16, &SpareInt31},
        {FieldInt16, &SpareInt32},
        {FieldInt16, &SpareInt33},
        {FieldInt16, &SpareInt34},
        {FieldInt16, &SpareInt35},
        {FieldRaw32, &SpareNum06},
        {FieldRaw32, &SpareNum07},
        {FieldInt16, &SpareInt36},
        {FieldInt16, &SpareInt37},
        {FieldInt16, &SpareInt38},
        {FieldInt16, &SpareInt39},
        {FieldInt16, &SpareInt40},
        {FieldInt16, &SpareInt41},
        {FieldInt16, &SpareInt42},
        {FieldInt16, &SpareInt43},
        {FieldInt16, &SpareInt44},
        {FieldInt16, &SpareInt45},
        {FieldInt16, &SpareInt46},
        {FieldInt16, &SpareInt47},
        {FieldInt16, &LwLatinFileName},
        {FieldString, &RbOutputFolder},
        {FieldString, &LitOutputFolder},
        {FieldString, &PalmOutputFolder},
        {FieldString, &HiebookOutputFolder},
        {FieldString, &Fb2OutputFolder},
        {FieldString, &ImpOutputFolder},
        {FieldString, &BookImgOutputFolder},
        {FieldString, &FranklinOutputFolder},
        {FieldString, &PsionOutputFolder},
        {FieldString, &LwOutputFolder},
        {FieldString, &SpareStr16},
        {FieldInt16, &SpareInt48},
        {FieldInt16, &SpareInt49},
        {FieldInt16, &SpareInt50},
        {FieldInt16, &SpareInt51},
        {FieldInt16, &SpareInt52},
        {FieldString, &SpareStr17},
        {FieldInt16, &LwParagraphIndent},
        {FieldInt16, &LwHyphenate},
        {FieldInt16, &LwKeepPictureSize},
        {FieldInt16, &LwCompress},
        {FieldInt16, &SpareInt53},
        {FieldFloat32, &SpareNum08},
        {FieldFloat32, &SpareNum09},
        {FieldString, &SpareStr18},
        {FieldInt16, &ShowToolFloat},
        {FieldInt16, &ToolFloatShrunk},
        {FieldFloat32, &ToolFloatLeft},
        {FieldFloat32, &ToolFloatTop},
        {FieldString, &OrganizerSearchFolder},
        {FieldString, &OrganizerLibraryFolder},
        {FieldInt16, &OrganizerMoveBooks},
        {FieldInt16, &ShowReadingProgress},
        {FieldString, &ProgressBarColor},
        {FieldString, &ProgressBackColor},
        {FieldString, &CleanerRuleFile},
        {FieldString, &ImportCleanUpRules},
        {FieldString, &ImportCleanUpRules2},
        {FieldString, &CleanUpRulesSet3},
        {FieldString, &CleanerFontName},
        {FieldFloat32, &CleanerFontSize},
        {FieldInt16, &CleanerFontBold},
        {FieldString, &DhtmlEditorFontName},
        {FieldFloat32, &DhtmlEditorFontSize},
        {FieldInt16, &DhtmlEditorFontBold},
        {FieldString, &CodeViewerFontName},
        {FieldFloat32, &CodeViewerFontSize},
        {FieldInt16, &CodeViewerFontBold},
        {FieldString, &FragmentEditorFontName},
        {FieldFloat32, &FragmentEditorFontSize},
        {FieldInt16, &FragmentEditorFontBold},
        {FieldInt16, &ShowMenuBar},
        {FieldString, &ParagraphEndChars},
        {FieldInt16, &DefaultPictureWidth},
        {FieldString, &NotesShownOnLoad},
        {FieldInt16, &ShowCorrectToolbar},
    };
    return fields;
}

// The recent-books lists in file order.
const std::array<ListRef, SettingsListCount> &ListFields()
{
    static const std::array<ListRef, SettingsListCount> fields = {
        &RecentBookFiles,          &RecentHtml0Files,       &RecentBookNames,         &RecentBookTitles,
        &RecentBookAuthors,        &RecentScrollPositions,  &RecentScrollModes,       &RecentViewZooms,
        &RecentViewTextColors,     &RecentViewBackColors,   &RecentViewFontFaces,     &RecentViewFontSizes,
        &RecentViewFontWeights,    &RecentReaderZooms,      &RecentReaderTextColors,  &RecentReaderBackColors,
        &RecentReaderFontFaces,    &RecentReaderFontSizes,  &RecentReaderFontWeights, &RecentReaderLeftMargins,
        &RecentReaderRightMargins, &RecentReaderTopMargins, &RecentReaderLineHeights,
    };
    return fields;
}

constexpr int RecentBookNamesList = 2;
constexpr int MaxStringBytes = std::numeric_limits<quint16>::max();

// ---- Writing -----------------------------------------------------------------

template<typename T> void Put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void PutString(QByteArray &out, const QString &text)
{
    // A setting longer than the count can say is cut at the largest length it can.
    const QByteArray bytes = EncodeText(text, SystemCodePage).left(MaxStringBytes);
    Put<quint16>(out, static_cast<quint16>(bytes.size()));
    out.append(bytes);
}

struct ItemWriter
{
    QByteArray &out;
    void operator()(const QString &v) { PutString(out, v); }
    void operator()(double v) { Put<double>(out, v); }
    void operator()(qint32 v) { Put<qint32>(out, v); }
    void operator()(qint16 v) { Put<qint16>(out, v); }
};

// ---- Reading -----------------------------------------------------------------

// Reads little-endian values and stops for good at the first read past the end.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : bytes_(bytes)
    {
    }

    bool ok() const { return ok_; }
    qsizetype remaining() const { return bytes_.size() - pos_; }

    template<typename T> T Get()
    {
        if (!ok_ || remaining() < static_cast<qsizetype>(sizeof(T))) {
            ok_ = false;
            return T {};
        }
        const T value = qFromLittleEndian<T>(bytes_.constData() + pos_);
        pos_ += sizeof(T);
        return value;
    }

    QString GetString()
    {
        const quint16 length = Get<quint16>();
        if (!ok_ || remaining() < length) {
            ok_ = false;
            return {};
        }
        const QByteArray text = bytes_.mid(pos_, length);
        pos_ += length;
        return DecodeBytes(text, SystemCodePage);
    }

private:
    const QByteArray &bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

template<typename T> std::vector<SettingsListItem> ItemsOf(const QList<T> &list, int count)
{
    std::vector<SettingsListItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.emplace_back(list.value(i));
    return items;
}

// The smallest number of bytes one element of the list takes in the file.
int SmallestItemSize(const ListRef &ref)
{
    return std::visit(
        [](auto *list) -> int {
            using List = std::remove_pointer_t<decltype(list)>;
            if constexpr (std::is_same_v<List, QStringList>)
                return 2;
            else
                return sizeof(typename List::value_type);
        },
        ref);
}

SettingsListItem ReadItem(Reader &in, const ListRef &ref)
{
    return std::visit(
        [&in](auto *list) -> SettingsListItem {
            using List = std::remove_pointer_t<decltype(list)>;
            if constexpr (std::is_same_v<List, QStringList>)
                return in.GetString();
            else
                return in.Get<typename List::value_type>();
        },
        ref);
}

template<typename T> bool Take(const SettingsList &from, QList<T> &to, int count)
{
    to.resize(count);
    for (int i = 0; i < count; ++i) {
        // Entry i of the saved books is element (i + 1) of the file's list, counted from its own lower bound.
        const qint64 at = qint64(i) + 1 - from.lowerBound;
        if (at < 0 || at >= static_cast<qint64>(from.items.size()))
            return false;
        const T *value = std::get_if<T>(&from.items[at]);
        if (!value)
            return false;
        to[i] = *value;
    }
    return true;
}

} // namespace

SettingsRecord SettingsRecordFromGlobals(int recentCount)
{
    SettingsRecord record;
    for (const ScalarField &field : ScalarFields())
        record.scalars.push_back(std::visit([](auto *g) -> SettingsScalar { return *g; }, field.global));
    recentCount = std::max(0, recentCount);
    for (int l = 0; l < SettingsListCount; ++l) {
        record.lists[l].lowerBound = 1;
        record.lists[l].items
            = std::visit([recentCount](auto *list) { return ItemsOf(*list, recentCount); }, ListFields()[l]);
    }
    return record;
}

void SetRecordFloat(SettingsRecord &record, const float *global, float value)
{
    const auto &fields = ScalarFields();
    for (size_t f = 0; f < fields.size() && f < record.scalars.size(); ++f) {
        float *const *g = std::get_if<float *>(&fields[f].global);
        if (g && *g == global)
            record.scalars[f] = value;
    }
}

QByteArray EncodeSettingsRecord(const SettingsRecord &record)
{
    QByteArray out;
    const auto &fields = ScalarFields();
    for (size_t f = 0; f < fields.size() && f < record.scalars.size(); ++f) {
        const SettingsScalar &value = record.scalars[f];
        switch (fields[f].kind) {
        case FieldInt16:
            Put<qint16>(out, std::get<qint16>(value));
            break;
        case FieldFloat32:
            Put<float>(out, std::get<float>(value));
            break;
        case FieldRaw32:
            Put<quint32>(out, std::get<quint32>(value));
            break;
        case FieldString:
            PutString(out, std::get<QString>(value));
            break;
        }
    }
    for (const SettingsList &list : record.lists) {
        Put<qint16>(out, 1);
        Put<qint32>(out, static_cast<qint32>(list.items.size()));
        Put<qint32>(out, list.lowerBound);
        for (const SettingsListItem &item : list.items)
            std::visit(ItemWriter {out}, item);
    }
    return out;
}

bool DecodeSettingsRecord(const QByteArray &bytes, SettingsRecord &record)
{
    record = SettingsRecord();
    Reader in(bytes);
    for (const ScalarField &field : ScalarFields()) {
        switch (field.kind) {
        case FieldInt16:
            record.scalars.emplace_back(in.Get<qint16>());
            break;
        case FieldFloat32:
            record.scalars.emplace_back(in.Get<float>());
            break;
        case FieldRaw32:
            record.scalars.emplace_back(in.Get<quint32>());
            break;
        case FieldString:
            record.scalars.emplace_back(in.GetString());
            break;
        }
    }
    for (int l = 0; l < SettingsListCount && in.ok(); ++l) {
        const qint16 dimensions = in.Get<qint16>();
        const qint32 count = in.Get<qint32>();
        const qint32 lowerBound = in.Get<qint32>();
        // A count the rest of the file cannot hold is foreign data: refuse it before making room for it.
        if (!in.ok() || dimensions != 1 || count < 0 || count > std::numeric_limits<qint16>::max()
            || qint64(count) * SmallestItemSize(ListFields()[l]) > in.remaining())
            return false;
        SettingsList &list = record.lists[l];
        list.lowerBound = lowerBound;
        list.items.reserve(count);
        for (qint32 i = 0; i < count && in.ok(); ++i)
            list.items.push_back(ReadItem(in, ListFields()[l]));
    }
    return in.ok();
}

void ApplySettingsScalars(const SettingsRecord &record)
{
    const auto &fields = ScalarFields();
    for (size_t f = 0; f < fields.size() && f < record.scalars.size(); ++f)
        std::visit(
            [&record, f](auto *global) {
                using T = std::remove_pointer_t<decltype(global)>;
                if (const T *value = std::get_if<T>(&record.scalars[f]))
                    *global = *value;
            },
            fields[f].global);
}

bool ApplySettingsLists(const SettingsRecord &record)
{
    // The saved count is the upper bound of the file's list of book names.
    const SettingsList &names = record.lists[RecentBookNamesList];
    const qint64 upper = qint64(names.lowerBound) + static_cast<qint64>(names.items.size()) - 1;
    if (upper < 1 || upper > std::numeric_limits<qint16>::max())
        return false;
    const int count = static_cast<int>(upper);
    for (int l = 0; l < SettingsListCount; ++l) {
        const bool taken = std::visit(
            [&](auto *global) {
                using List = std::remove_pointer_t<decltype(global)>;
                if constexpr (std::is_same_v<List, QStringList>) {
                    QList<QString> values;
                    const bool ok = Take(record.lists[l], values, count);
                    *global = values;
                    return ok;
                } else {
                    return Take(record.lists[l], *global, count);
                }
            },
            ListFields()[l]);
        if (!taken)
            return false;
    }
    RecentSavedCount = static_cast<qint16>(count);
    return true;
}
