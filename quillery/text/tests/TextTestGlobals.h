// A fixture that gives the text services the settings they read, restored
// after each test. The start-up tables come from the suite's test environment.
#pragma once

#include "platform/codepage/CodePage.h"
#include "quillery/text/HtmlEntityTables.h"
#include "quillery/core/MainDefinition.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class TextGlobalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        InitHtmlEntityTables();
        saved = {BookLanguage,   DefaultTextEncoding, TitleColor,       KeepEmptyLinesOnPaste,
                 RemoveTablesIn, CurrentBookAuthor,   CurrentBookTitle, InputTitleFound};
        BookLanguage = QStringLiteral("Russian");
        DefaultTextEncoding = QStringLiteral("Win1251");
        TitleColor = QStringLiteral("#001950");
        KeepEmptyLinesOnPaste = 0;
        RemoveTablesIn = 0;
        CurrentBookAuthor.clear();
        CurrentBookTitle.clear();
        InputTitleFound = false;
    }

    void TearDown() override
    {
        BookLanguage = saved.bookLanguage;
        DefaultTextEncoding = saved.defaultTextEncoding;
        TitleColor = saved.titleColor;
        KeepEmptyLinesOnPaste = saved.keepEmptyLines;
        RemoveTablesIn = saved.removeTables;
        CurrentBookAuthor = saved.author;
        CurrentBookTitle = saved.title;
        InputTitleFound = saved.titleFound;
    }

    // Byte text of single-byte codes, for characters named by their code.
    static QString Codes(std::initializer_list<int> codes)
    {
        QString s;
        for (int c : codes)
            s += ByteTextChar(c);
        return s;
    }

    QTemporaryDir folder;

private:
    struct Saved
    {
        QString bookLanguage, defaultTextEncoding, titleColor;
        qint16 keepEmptyLines = 0, removeTables = 0;
        QString author, title;
        bool titleFound = false;
    } saved;
};
