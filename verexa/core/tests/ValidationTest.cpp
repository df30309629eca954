#include "verexa/core/Validation.h"
#include "verexa/core/VerexaDefinition.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TextPrinting.h"

#include <gtest/gtest.h>

using namespace verexa;

namespace {

const QString validationSchema = QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office/Schemas/DuredirBook.xsd");

QString book()
{
    QFile file(QStringLiteral(LW_TEST_DATA "/book.fb2"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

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
    DuredirBookNamespace.clear();
    for (const Case &c : cases) {
        const ValidationResult result = ValidateFb2Text(c.text, true, validationSchema);
        EXPECT_EQ(result.reason.isEmpty(), xmllintValidates(c.text)) << c.name;
        if (!*c.reasonPart) {
            EXPECT_EQ(result.resultText, QStringLiteral("No errors (against schema)")) << c.name;
            continue;
        }
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.reasonPart))) << c.name << result.reason.toStdString();
        EXPECT_FALSE(result.reason.contains(QLatin1String("urn:leafwright"))) << c.name;
        EXPECT_TRUE(result.resultText.startsWith(QLatin1String("Error against schema. "))) << c.name;
        EXPECT_EQ(result.genreError, QByteArray(c.name) == "bad genre");
        EXPECT_TRUE(c.text.left(result.position).endsWith(QString::fromUtf8(c.beforeCaret)))
            << c.name << ": " << c.text.left(result.position).right(30).toStdString() << " / " << result.reason.toStdString();
    }
}

TEST(VerexaValidation, ParseErrorsFailBothModesAndTheCaretSkipsLineBreaks)
{
    const QString unclosed = changed("<p>Хорь и Калиныч</p>", "<p>Хорь и Калиныч");
    const QString undeclared = changed(" xmlns:l=\"http://www.w3.org/1999/xlink\"", "");
    for (bool againstSchema : {true, false}) {
        const ValidationResult valid = ValidateFb2Text(book(), againstSchema, validationSchema);
        EXPECT_TRUE(valid.reason.isEmpty()) << valid.reason.toStdString();
        EXPECT_TRUE(ValidateFb2Text(undeclared, againstSchema, validationSchema).reason.contains(QLatin1String("prefix l")));
        const ValidationResult result = ValidateFb2Text(unclosed, againstSchema, validationSchema);
        EXPECT_TRUE(result.resultText.startsWith(againstSchema ? QLatin1String("Error against schema. ")
                                                               : QLatin1String("Error against namespace. ")));
        EXPECT_TRUE(unclosed.left(result.position).endsWith(QLatin1String("</title>")))
            << unclosed.left(result.position).right(20).toStdString();
        const qsizetype lineBreaks = unclosed.left(result.position).count(u'\r');
        EXPECT_EQ(ViewCaretDistance(unclosed, result.position), result.position - lineBreaks);
    }
    EXPECT_EQ(ValidateFb2Text(book(), false, validationSchema).resultText, QStringLiteral("No errors (against namespace)"));
    EXPECT_TRUE(HasXmlParseError(unclosed));
    EXPECT_FALSE(HasXmlParseError(book()));
    EXPECT_EQ(ValidateFb2Text(book(), true, QStringLiteral("/gone/DuredirBook.xsd")).reason,
              QStringLiteral("schema not found: /gone/DuredirBook.xsd"));
}
