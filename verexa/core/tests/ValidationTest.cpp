/*
 * Checks ValidateFb2Text and ValidateFb2Utf8 against the shipped schema. The valid-or-not verdict
 * must agree with xmllint, run as an outside process on the same text. Reasons must be worded as
 * expected and start with the XML, namespace or schema prefix that fits. The caret position must
 * land just after a given piece of text, and the line numbers must hold under any line-end
 * convention. Almost every case is the test book changed by a single text replacement, so each
 * case differs from a valid book in exactly one fault.
 */
#include "verexa/core/Validation.h"
#include "verexa/core/VerexaDefinition.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TextPrinting.h"

#include <gtest/gtest.h>

using namespace verexa;

namespace {

// The schema's folder also holds the DuredirBookGenres.xsd and DuredirBookLinks.xsd parts, which
// the schema-path test copies beside each renamed schema.
const QString validationSchema = QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/Schemas/DuredirBook.xsd");

// Line ends become CR LF, so the beforeCaret strings such as "</book-title>\r\n\r\n</" can match
// the case texts.
QString book()
{
    QFile file(QStringLiteral(LW_TEST_DATA "/book.fb2"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// Writes the text as UTF-8 to a temporary file and runs "xmllint --noout --schema" on it, waiting
// up to 30 seconds. Exit code 0 counts as valid.
bool xmllintValidates(const QString &text)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("b.fb2")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), validationSchema,
                                              file.fileName()});
    xmllint.waitForFinished(30000);
    return xmllint.exitCode() == 0;
}

// The check that `from` occurs makes a case whose replacement no longer matches fail. Without it,
// such a case would silently test the unchanged book. Every occurrence of `from` is replaced.
QString changed(const char *from, const char *to)
{
    QString text = book();
    EXPECT_TRUE(text.contains(QString::fromUtf8(from))) << from;
    return text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
}

} // namespace

// Each case: the reason and the text just before the caret's place (p - k
// from the first line); the verdict agrees with xmllint's on the same text.
TEST(VerexaValidation, ReasonsAndCaretPlacesAgreeWithXmllint)
{
    struct Case {
        const char *name;
        QString text;
        const char *reasonPart; // empty when valid
        const char *beforeCaret;
    };
    const Case cases[] = {
        {"valid", book(), "", ""},
        {"bad genre", changed("<genre>prose_classic", "<genre>prose_nonsense"), "'genre'", "prose_nonsense</"},
        {"unexpected element", changed("<lang>ru</lang>", "<lang>ru</lang><colour>red</colour>"), "'colour'",
         "</lang><"},
        {"missing child", changed("<lang>ru</lang>", ""), "Missing child", "</book-title>\r\n\r\n</"},
        {"bad attribute", changed("<section id=\"s1\">", "<section id=\"s1\" size=\"2\">"), "'size'", "<body>\r\n<"},
    };
    // Every case below runs with DuredirBookNamespace empty. Each reason is then checked not to
    // name the "urn:leafwright" namespace.
    DuredirBookNamespace.clear();
    for (const Case &c : cases) {
        const ValidationResult result = ValidateFb2Text(c.text, true, validationSchema);
        // An empty reason means valid, so the two verdicts must match case by case.
        EXPECT_EQ(result.reason.isEmpty(), xmllintValidates(c.text)) << c.name;
        // An empty reasonPart marks the one valid case, which has only its result text to check.
        if (!*c.reasonPart) {
            EXPECT_EQ(result.resultText, QStringLiteral("No errors (against schema)")) << c.name;
            continue;
        }
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.reasonPart))) << c.name << result.reason.toStdString();
        EXPECT_FALSE(result.reason.contains(QLatin1String("urn:leafwright"))) << c.name;
        EXPECT_TRUE(result.resultText.startsWith(QLatin1String("Error against schema. "))) << c.name;
        // Only the "bad genre" case may set genreError.
        EXPECT_EQ(result.genreError, QByteArray(c.name) == "bad genre");
        // The position is an index into the case text, and the text up to it must end with
        // beforeCaret. For "unexpected element" the text ends "</lang><", so the caret sits on the
        // name "colour".
        EXPECT_TRUE(c.text.left(result.position).endsWith(QString::fromUtf8(c.beforeCaret)))
            << c.name << ": " << c.text.left(result.position).right(30).toStdString() << " / " << result.reason.toStdString();
    }
}

// A fault of the XML form is an XML error, a broken namespace rule a namespace error, in either mode.
TEST(VerexaValidation, ParseErrorsFailBothModesAndTheCaretSkipsLineBreaks)
{
    const QString unclosed = changed("<p>Хорь и Калиныч</p>", "<p>Хорь и Калиныч");
    const QString undeclared = changed(" xmlns:l=\"http://www.w3.org/1999/xlink\"", "");
    // Both faults are parse faults, so schema mode and namespace-only mode must report them alike.
    for (bool againstSchema : {true, false}) {
        const ValidationResult valid = ValidateFb2Text(book(), againstSchema, validationSchema);
        EXPECT_TRUE(valid.reason.isEmpty()) << valid.reason.toStdString();
        const ValidationResult prefix = ValidateFb2Text(undeclared, againstSchema, validationSchema);
        EXPECT_TRUE(prefix.reason.contains(QLatin1String("prefix l")));
        EXPECT_TRUE(prefix.resultText.startsWith(QLatin1String("Error against namespace. ")))
            << prefix.resultText.toStdString();
        const ValidationResult result = ValidateFb2Text(unclosed, againstSchema, validationSchema);
        EXPECT_TRUE(result.resultText.startsWith(QLatin1String("XML error. the element <p> of line 20")))
            << result.resultText.toStdString();
        // The caret goes to the start tag left open, on the line the parser names, not to where it noticed.
        EXPECT_EQ(result.reason, QStringLiteral("the element <p> of line 20 is not closed: </title> comes first"));
        EXPECT_TRUE(unclosed.left(result.position).endsWith(QLatin1String("<title><")))
            << unclosed.left(result.position).right(20).toStdString();
        EXPECT_EQ(result.line, 20);
        // The view counts a CR LF as one step, so the view distance is the position less one per
        // CR before it. With 19 CR before position 500, that distance is 481.
        const qsizetype lineBreaks = unclosed.left(result.position).count(u'\r');
        EXPECT_EQ(ViewCaretDistance(unclosed, result.position), result.position - lineBreaks);
    }
    EXPECT_EQ(ValidateFb2Text(book(), false, validationSchema).resultText, QStringLiteral("No errors (against namespace)"));
    // CR, LF and CR LF each end a line, also mixed in one file.
    for (const char *lineEnd : {"\r", "\n", "\r\n", "mixed"}) {
        QString text = unclosed;
        if (QLatin1String(lineEnd) == QLatin1String("mixed")) {
            // For the n-th CR LF found, n % 3 == 0 removes the LF and leaves a bare CR, n % 3 == 1
            // removes the CR and leaves a bare LF, and n % 3 == 2 keeps both. The next search
            // starts one past the kept character, so the shift after a removal skips nothing.
            for (qsizetype at = text.indexOf(QLatin1String("\r\n")), n = 0; at >= 0;
                 at = text.indexOf(QLatin1String("\r\n"), at + 1), ++n) {
                if (n % 3 != 2)
                    text.remove(n % 3 == 0 ? at + 1 : at, 1); // a bare CR, a bare LF, then a CR LF
            }
        } else {
            text.replace(QLatin1String("\r\n"), QLatin1String(lineEnd));
        }
        const ValidationResult result = ValidateFb2Utf8(text.toUtf8(), false, QString());
        EXPECT_EQ(result.line, 20) << lineEnd;
        EXPECT_TRUE(result.reason.contains(QLatin1String("<p> of line 20 "))) << lineEnd << ": " << result.reason.toStdString();
        EXPECT_TRUE(text.left(result.position).endsWith(QLatin1String("<title><"))) << lineEnd;
    }
    EXPECT_TRUE(HasXmlParseError(unclosed));
    EXPECT_FALSE(HasXmlParseError(book()));
    // A schema path that does not exist is reported by its full path as the reason.
    EXPECT_EQ(ValidateFb2Text(book(), true, QStringLiteral("/gone/DuredirBook.xsd")).reason,
              QStringLiteral("schema not found: /gone/DuredirBook.xsd"));
}

// A book made elsewhere, and the faults a hand makes most, are said in the suite's words;
// the caret goes to the start tag that the reason names.
TEST(VerexaValidation, ForeignRootsAndHandMadeFaultsAreSaidPlainly)
{
    struct Case {
        const char *name;
        QString text;
        QString reason;
        const char *beforeCaret;
    };
    // Each reason is compared whole, not by a part of it. For a foreign root, the caret goes to
    // the root's name just after the declaration.
    const Case cases[] = {
        {"another root and namespace", changed("<DuredirBook xmlns=\"urn:leafwright:duredirbook:2.0\"",
                                               "<Book xmlns=\"urn:elsewhere:book\"")
                                           .replace(QLatin1String("</DuredirBook>"), QLatin1String("</Book>")),
         "The root element is <Book> in the namespace \"urn:elsewhere:book\"; the schema expects <DuredirBook> in "
         "the namespace \"urn:leafwright:duredirbook:2.0\"",
         "?>\r\n<"},
        {"no namespace", changed(" xmlns=\"urn:leafwright:duredirbook:2.0\"", ""),
         "The root element is <DuredirBook> in no namespace; the schema expects <DuredirBook> in the namespace "
         "\"urn:leafwright:duredirbook:2.0\"",
         "?>\r\n<"},
        {"a lone ampersand", changed("b &amp; c", "b & c"),
         "an \"&\" that begins no entity: write \"&amp;\" for the character itself", "b &"},
        {"a lone bracket", changed("a &lt; b", "a < b"),
         "a \"<\" that begins no tag: write \"&lt;\" for the character itself", "a <"},
        {"a paragraph left open before a closed one on its line", changed("<p>Кто", "<p>Open <p>Кто"),
         "the element <p> of line 21 is not closed: </section> comes first", "</title>\r\n<"},
        {"text an instruction closed early leaves before the root",
         changed("<DuredirBook xmlns", "<?pi a=\"?>\" b\" ?>\r\n<DuredirBook xmlns"),
         "no root element begins here: before it only the declaration, comments and instructions may stand",
         "<?pi a=\"?>"},
        {"the root left open", changed("</DuredirBook>", ""),
         "the element <DuredirBook> of line 2 is not closed before the end of the book", "?>\r\n<"},
        {"a plain text", QStringLiteral("Chapter one\r\n\r\nIt was a dark night.\r\n").repeated(100),
         "the text does not begin with a tag: it is no XML, no Duredir Book", ""},
        {"nothing but blanks", QStringLiteral(" \r\n\r\n "), "the text does not begin with a tag: it is no XML, no Duredir Book", ""},
    };
    for (const Case &c : cases) {
        const ValidationResult result = ValidateFb2Text(c.text, true, validationSchema);
        EXPECT_EQ(result.reason, c.reason) << c.name;
        EXPECT_TRUE(c.text.left(result.position).endsWith(QString::fromUtf8(c.beforeCaret)))
            << c.name << ": " << c.text.left(result.position).right(20).toStdString();
    }
}

// The schema's path reaches the parser whole, whatever letters its folder and name hold.
TEST(VerexaValidation, ASchemaIsFoundUnderAnyName)
{
    QTemporaryDir top;
    // The folder and file names mix Latin, Greek, CJK and Cyrillic letters with "%", a
    // percent-escape-like "%C3%A9" and "#". The path must reach the parser unchanged for the
    // schema to load.
    for (const QString &name : {QStringLiteral("Sch\u00e9mas \u0142 \u00df/Duredir \u00e9"),
                                QStringLiteral("\u03a3\u03c7\u03ae\u03bc\u03b1/\u6a21\u5f0f"),
                                QStringLiteral("\u0421\u0445\u0435\u043c\u044b 100%/%C3%A9 #1")}) {
        const QString main = top.filePath(name + QStringLiteral(".xsd"));
        // The folder is everything up to and including the last "/", so mkpath also creates the
        // nested folder the name holds.
        const QString folder = main.left(main.lastIndexOf(u'/') + 1);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString shipped = validationSchema.left(validationSchema.lastIndexOf(u'/') + 1);
        ASSERT_TRUE(QFile::copy(validationSchema, main));
        // The renamed schema finds its two parts in its own folder, so they are copied there under
        // their usual names.
        for (const char *part : {"DuredirBookGenres.xsd", "DuredirBookLinks.xsd"})
            ASSERT_TRUE(QFile::copy(shipped + QLatin1String(part), folder + QLatin1String(part)));
        EXPECT_EQ(ValidateFb2Text(book(), true, main).resultText, QStringLiteral("No errors (against schema)"))
            << name.toStdString();
        // A bad genre must still be caught, which shows the genre part was loaded beside the
        // renamed schema.
        EXPECT_TRUE(ValidateFb2Text(changed("<genre>prose_classic", "<genre>prose_nonsense"), true, main).genreError)
            << name.toStdString();
    }
}
