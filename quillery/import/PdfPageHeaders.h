// Running page headers of a PDF book's text: the first lines of the first ten
// pages are compared, and a line position that repeats the same text, the
// page number or the file name on every page is removed from every page. Page
// starts are lines holding character 12 (the page marks).
#pragma once

#include <QString>

#include <array>

inline constexpr QChar PdfPageMark = QChar(12);
inline constexpr int PdfHeadPages = 10;
inline constexpr int PdfHeadPositions = 5;

// lines[position][page], both from 0: the first five lines of the first ten pages.
struct PdfHeadLines
{
    std::array<std::array<QString, PdfHeadPages>, PdfHeadPositions> lines;
};

// Per head-line position: a running header (rank above 0), and whether page 1
// or page 2 is exempt from it.
struct PdfHeaderAnalysis
{
    std::array<bool, PdfHeadPositions> firstPageExempt {};
    std::array<bool, PdfHeadPositions> secondPageExempt {};
    std::array<int, PdfHeadPositions> headerRank {};
};

// Fills the table from the text; false for fewer than ten pages or when a
// page runs out of lines. Lines holding "<A name" are passed over.
bool CollectPdfPageHeadLines(const QString &text, PdfHeadLines &table, int pageCount);

// Judges positions 1 to 4; true when one of them is a running header.
bool AnalysePdfPageHeadLines(const PdfHeadLines &table, PdfHeaderAnalysis &analysis);

// Removes the page marks and the running headers of every page, keeping what
// page 1 or 2 is exempt from.
void RemovePdfPageHeaders(QString &text, const PdfHeaderAnalysis &analysis, int pageCount);

// Removes the page marks and the page anchor line that follows each of them.
void RemovePdfPageMarks(QString &text);
