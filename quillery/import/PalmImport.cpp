#include "quillery/import/PalmImport.h"

#include "platform/process/OutsidePrograms.h"
#include "platform/regexp/RegExp.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InstanceState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/import/EReaderImportSupport.h"
#include "quillery/import/HtmlToPlainText.h"
#include "quillery/import/PalmHtmlRoute.h"
#include "quillery/windows/ShellAndWaitWithDialog.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// The text between `startTag` and `endTag` (any case), or empty when the end
// tag is missing or follows within the start tag's length.
QString TaggedValue(const QString &text, const QString &startTag, const QString &endTag)
{
    const qsizetype start = text.indexOf(startTag, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype end = text.indexOf(endTag, start, Qt::CaseInsensitive);
    const qsizetype length = startTag.size();
    return end > start + length ? text.mid(start + length, end - start - length) : QString();
}

// The book's text without markup, author and title lines in front.
QString PlainBookText(QString text, const QString &author, const QString &title)
{
    ShowStatusMessage(QStringLiteral("...removing tags..."), false, false);
    const qsizetype metadata = text.indexOf(QLatin1String("<metadata>"), 0, Qt::CaseInsensitive);
    const qsizetype metadataEnd =
        metadata < 0 ? -1 : text.indexOf(QLatin1String("</metadata>"), metadata, Qt::CaseInsensitive);
    if (metadata >= 0 && metadataEnd > metadata + 1)
        text.remove(metadata, metadataEnd - metadata);
    // Style sheets and scripts are no text of the book; a block ends its
    // line, so that the words on either side stay apart.
    text = RegExp(QStringLiteral("<(style|script)\\b[^>]*>[\\s\\S]*?</\\1>"), true, true).Replace(text, QString());
    text = RegExp(QStringLiteral("<(?:/?(?:p|div|h[1-6]|blockquote|li|tr|td|table|title|head|body|html)\\b[^>]*|br\\b[^>]*)>"),
                  true, true)
               .Replace(text, QStringLiteral("\r\n"));
    // The metadata tags and real HTML tags go; "<https://...>" or "<name>" in a
    // plain book is text.
    text = RegExp(QStringLiteral("</?[a-z]+:[a-z][^>]*>"), true, true).Replace(text, QString());
    RemoveHtmlTags(text);

    ShowStatusMessage(QStringLiteral("...replacing non-standard symbols..."), false, false);
    text.replace(QChar(160), QLatin1Char(' '));
    text.replace(QLatin1String("&#160;"), QLatin1String(" "));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    for (char16_t code = 0; code <= 8; ++code)
        text.remove(QChar(code));
    if (!title.isEmpty())
        text = title + QStringLiteral("\r\n") + text;
    if (!author.isEmpty())
        text = author + QStringLiteral("\r\n") + text;
    return text;
}

constexpr int RecordListAt = 78; // the database header, then 8 bytes per record

// What the Palm DOC header tells before the book is unpacked: a fault that
// leaves nothing to unpack (English and Russian), else the length the
// unpacked text should have (-1 when the first record is too short to say)
// and the first text record that does not unpack to the size the header
// gives it (English and Russian; empty when there is none).
struct PalmDocHeader
{
    QString fault;
    QString russianFault;
    qint64 textLength = -1;
    QString recordFault;
    QString russianRecordFault;
};

// A text record unpacked. Packed, each code gives a run of 1 to 8 bytes
// copied as they stand, a back reference of 3 to 10 bytes, a blank with a
// letter, or the byte itself; a reference to before the record's start gives
// NUL bytes of its length.
QByteArray UnpackRecord(const QByteArray &record, int compression)
{
    if (compression == 1)
        return record;
    QByteArray text;
    text.reserve(2 * record.size());
    for (qsizetype i = 0; i < record.size(); ++i) {
        const uchar code = uchar(record[i]);
        if (code >= 1 && code <= 8) {
            const qsizetype copied = qMin<qsizetype>(code, record.size() - i - 1);
            text += record.mid(i + 1, copied);
            i += copied;
        } else if (code >= 0x80 && code <= 0xBF) {
            if (++i >= record.size())
                break;
            const int pair = ((code << 8) | uchar(record[i])) & 0x3FFF;
            const qsizetype distance = pair >> 3;
            const int length = (pair & 7) + 3;
            for (int n = 0; n < length; ++n)
                text += distance > 0 && distance <= text.size() ? text[text.size() - distance] : '\0';
        } else if (code >= 0xC0) {
            text += ' ';
            text += char(code ^ 0x80);
        } else {
            text += char(code);
        }
    }
    return text;
}

// The bytes a whole record of `expected` bytes lost to a packer that stores
// each CR LF line end as its LF alone (and a CR cut off at the record's end
// as an LF), yet declares the length of the text it read; -1 when the record
// is not whole.
qint64 DroppedCarriageReturns(const QByteArray &text, qint64 expected)
{
    const qint64 dropped = expected - text.size();
    if (dropped == 0)
        return 0;
    // A line end at either edge of the record may be half of a CR LF split
    // between two records, which dropped nothing.
    const qint64 lineEnds = text.count('\n');
    const qint64 edges = (text.startsWith('\n') ? 1 : 0) + (text.endsWith('\n') ? 1 : 0);
    return dropped > 0 && dropped <= lineEnds && dropped >= lineEnds - edges ? dropped : -1;
}

// Whether the record holds a line end away from its edges.
bool HoldsInnerLineEnd(const QByteArray &text)
{
    const qsizetype at = text.indexOf('\n', 1);
    return at > 0 && at < text.size() - 1;
}

struct UnpackedRecord
{
    qint64 expected = 0; // the bytes the header gives the record
    qint64 length = 0; // the bytes it unpacks to
    qint64 dropped = -1; // the CRs a CR-dropping packer took from it; -1 when it is not whole that way
};

// Every text record must unpack to the record size the header gives, the last
// to the rest of the declared length: a changed byte can make a record unpack
// longer or shorter, which garbles the text without making it shorter. A
// record short by its line ends is whole only in a book whose packer dropped
// the CR of every CR LF; a whole record with a line end inside it shows a
// packer that kept its line ends, and then any shortfall is damage. The
// length the whole text should unpack to leaves out the CRs the packer dropped.
void CheckTextRecords(QFile &file, int records, int compression, const QByteArray &first, PalmDocHeader &header)
{
    const int declaredRecords = qFromBigEndian<quint16>(first.constData() + 8);
    const int textRecords = qMin<int>(declaredRecords, records - 1);
    const int recordSize = qFromBigEndian<quint16>(first.constData() + 10);
    file.seek(RecordListAt);
    const QByteArray list = file.read(8 * qint64(records));
    const auto offsetOf = [&](int index) {
        return 8 * index + 4 <= list.size() ? qint64(qFromBigEndian<quint32>(list.constData() + 8 * index))
                                            : file.size();
    };
    QList<UnpackedRecord> unpacked;
    bool lineEndsKept = false;
    for (int index = 1; index <= textRecords; ++index) {
        const qint64 at = offsetOf(index);
        const QByteArray record =
            at < file.size() && file.seek(at) ? file.read(qMax<qint64>(0, offsetOf(index + 1) - at)) : QByteArray();
        const QByteArray text = UnpackRecord(record, compression);
        UnpackedRecord r;
        r.expected
            = index < declaredRecords ? recordSize : header.textLength - qint64(declaredRecords - 1) * recordSize;
        r.length = text.size();
        r.dropped = DroppedCarriageReturns(text, r.expected);
        lineEndsKept = lineEndsKept || (r.dropped == 0 && HoldsInnerLineEnd(text));
        unpacked.append(r);
    }
    for (qsizetype i = 0; i < unpacked.size(); ++i) {
        const UnpackedRecord &r = unpacked[i];
        if (r.dropped == 0 || (r.dropped > 0 && !lineEndsKept)) {
            header.textLength -= r.dropped;
            continue;
        }
        if (!header.recordFault.isEmpty())
            continue;
        const QString number = QString::number(i + 1), count = QString::number(textRecords);
        const QString read = QString::number(r.length), size = QString::number(r.expected);
        header.recordFault = QStringLiteral("record %1 of %2 unpacks to %3 bytes, not %4").arg(number, count, read, size);
        header.russianRecordFault =
            QStringLiteral("запись %1 из %2 распаковывается в %3 байт, а не в %4").arg(number, count, read, size);
    }
}

PalmDocHeader ReadPalmDocHeader(const QString &path)
{
    PalmDocHeader header;
    QFile file(path);
    const qint64 size = file.size();
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(RecordListAt);
    const auto fault = [&](const QString &english, const QString &russian) {
        header.fault = english;
        header.russianFault = russian;
        return header;
    };
    if (head.size() < RecordListAt)
        return fault(QStringLiteral("it ends inside its header"), QStringLiteral("он кончается внутри заголовка"));
    const int records = qFromBigEndian<quint16>(head.constData() + 76);
    if (records == 0)
        return fault(QStringLiteral("it holds no records"), QStringLiteral("в нём нет записей"));
    const QByteArray first = file.read(8);
    const qint64 firstAt = first.size() == 8 ? qFromBigEndian<quint32>(first.constData()) : size;
    if (firstAt + 8 > size)
        return fault(QStringLiteral("its first record lies past the end of the file"),
                     QStringLiteral("его первая запись лежит за концом файла"));
    file.seek(firstAt);
    const QByteArray record = file.read(16);
    const int compression = qFromBigEndian<quint16>(record.constData());
    if (compression != 1 && compression != 2)
        return fault(QStringLiteral("its text is packed in a way that cannot be read (compression %1)").arg(compression),
                     QStringLiteral("его текст сжат неизвестным способом (%1)").arg(compression));
    header.textLength = qFromBigEndian<quint32>(record.constData() + 4);
    if (record.size() == 16)
        CheckTextRecords(file, records, compression, record, header);
    return header;
}

// Tmp.txt of the unpacked book in `folder`; empty when makedoc8 wrote none.
bool UnpackPalm(const QString &path, const QString &ext, const QString &folder, QString &text)
{
    const QString book = QStringLiteral("tmp.") + ext;
    if (!CopyFiles(path, folder + QLatin1Char('/') + book))
        return false;
    ShowStatusMessage(QStringLiteral("...unpacking file..."), false, false);
    const QString program = FindOutsideProgram(QStringLiteral("makedoc8"));
    if (!program.isEmpty()) {
        ConverterIdle = false;
        ShellDialogOptions options;
        options.workingFolder = folder;
        // What the wait ends with does not matter: whatever Tmp.txt holds is the book.
        (void)ShellAndWaitWithDialog(program, {QStringLiteral("-d"), QStringLiteral("-b"), book,
                                               QStringLiteral("Tmp.txt")},
                                     PalmUnpackTimeoutSeconds, program, options);
        ConverterIdle = true;
    }
    const QString textPath = folder + QStringLiteral("/Tmp.txt");
    if (!FileExists(textPath))
        return false;
    text = ReadWholeFile(textPath);
    return true;
}

} // namespace

bool MakePalmBook(QString text, const QString &ext, const QString &bookPath)
{
    ShowStatusMessage(QStringLiteral("...converting Palm file to html..."), false, false);
    const QString author = TaggedValue(text, QStringLiteral("<dc:Creator>"), QStringLiteral("</dc:Creator>"));
    const QString title = TaggedValue(text, QStringLiteral("<dc:Title>"), QStringLiteral("</dc:Title>"));
    const bool html = text.contains(QLatin1String("<HTML>"), Qt::CaseInsensitive);
    if (ext == QLatin1String("prc") && html && SwitchOn(KeepBookFormat))
        return WriteWholeFile(bookPath, PalmHtmlToBook(text));
    if (html && !SwitchOn(ReformatHtml))
        return WriteWholeFile(bookPath, text);
    const QString textPath = DriverTextPath(FileOperation(FoNameWithoutExtension, bookPath));
    return WriteWholeFile(textPath, PlainBookText(text, author, title))
        && MakeBookFromTextFile(textPath, bookPath, {.markupMode = QStringLiteral("yes"), .sourceExt = ext});
}

ImportResult ImportPalmFile(const ImportRequest &request)
{
    const QString &path = request.sourcePath;
    const QString &ext = request.inputExt;
    const QString bookPath = DriverBookPath(request, FileOperation(FoNameWithoutExtension, path));
    OpenDriverFolders(request);
    // This copy's own work folder: copies running at once never share one.
    QTemporaryDir work(InstanceTempFolder + QStringLiteral("/TmpOut-XXXXXX"));
    const PalmDocHeader header = ReadPalmDocHeader(path);
    if (!header.fault.isEmpty()) {
        EndStatusMessage(QString(), true, true);
        ShowImportFailure(path, QStringLiteral("the file is damaged: ") + header.fault,
                          QStringLiteral("файл повреждён: ") + header.russianFault);
        return ImportFailure();
    }
    QString text;
    if (!work.isValid() || !UnpackPalm(path, ext, work.path(), text)) {
        EndStatusMessage(QString(), true, true);
        ShowImportFailure(path, QStringLiteral("cannot unpack Palm-file"),
                          QStringLiteral("невозможно распаковать Palm-файл"));
        return ImportFailure();
    }
    // Records cut off or lying past the end unpack to less than the whole text.
    if (text.size() < header.textLength) {
        const QString read = QString::number(text.size());
        const QString whole = QString::number(header.textLength);
        if (text.isEmpty()
            || !KeepDamagedBookText(path, QStringLiteral("%1 of %2 bytes of its text were read").arg(read, whole),
                                    QStringLiteral("прочитано %1 из %2 байт текста").arg(read, whole))) {
            EndStatusMessage(QString(), true, true);
            if (text.isEmpty())
                ShowImportFailure(path, QStringLiteral("the file is damaged: none of its text could be read"),
                                  QStringLiteral("файл повреждён: его текст не удалось прочитать"));
            return ImportFailure();
        }
    } else if (!header.recordFault.isEmpty()
               && !KeepDamagedBookText(path, header.recordFault, header.russianRecordFault)) {
        EndStatusMessage(QString(), true, true);
        return ImportFailure();
    }
    const bool made = MakePalmBook(text, ext, bookPath);
    EndStatusMessage(QString(), true, true);
    return ImportedFile(made ? bookPath : QString());
}
