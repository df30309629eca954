// A fixture that gives the text services the settings they read, restored
// after each test. The start-up tables come from the suite's test environment.
#pragma once

#include "platform/codepage/CodePage.h"
#include "platform/scoped/ScopedChange.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/text/HtmlEntityTables.h"
#include "quillery/text/UnicodeFunctions.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TextGlobalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        InitHtmlEntityTables();
        BookLanguage = QStringLiteral("Russian");
        DefaultTextEncoding = QStringLiteral("Win1251");
        TitleColor = QStringLiteral("#001950");
        KeepEmptyLinesOnPaste = 0;
        RemoveTablesIn = 0;
        CurrentBookAuthor.clear();
        CurrentBookTitle.clear();
        InputTitleFound = false;
    }

    // Byte text of single-byte codes, for characters named by their code.
    static QString Codes(std::initializer_list<int> codes)
    {
        QString s;
        for (int c : codes)
            s += ByteTextChar(c);
        return s;
    }

    // The UTF-8 byte text of a wide text.
    static QString Utf8Text(QString text)
    {
        ConvertStringToUtf8(text);
        return text;
    }

    QTemporaryDir folder;

private:
    ScopedChange<QString> keptLanguage{BookLanguage};
    ScopedChange<QString> keptEncoding{DefaultTextEncoding};
    ScopedChange<QString> keptTitleColor{TitleColor};
    ScopedChange<qint16> keptEmptyLines{KeepEmptyLinesOnPaste};
    ScopedChange<qint16> keptRemoveTables{RemoveTablesIn};
    ScopedChange<QString> keptAuthor{CurrentBookAuthor};
    ScopedChange<QString> keptTitle{CurrentBookTitle};
    ScopedChange<bool> keptTitleFound{InputTitleFound};
};
