/*
 * Clears the shared conversion state in two layers: the full reset clears the picture and markup
 * flags and then the pass state, while resetting the pass state alone keeps those flags.
 */
#include "quillery/import/TxtImportState.h"

void ResetTxtImportState()
{
    WordPictureCounter = 0;
    TxtPicturesWanted = false;
    TxtHasPictures = false;
    TxtHasStyles = false;
    TxtHasLinks = false;
    TxtHasMarkup = false;
    ResetTxtPassState();
}

void ResetTxtPassState()
{
    TxtAfterTitleBlock = false;
    TxtHeadingWritten = false;
    TxtSubtitleWanted = false;
    AfterHeadingLine = false;
    // Set true, unlike its declared default, so each pass checks its first non-blank line for an
    // enclosed subtitle.
    TxtFirstLineCheck = true;
    TxtHeadPassDone = false;
    TxtEmptyLinesPartParagraphs = false;
    TxtBookSubtitle.clear();
    TxtLastTitlePos = 0;
    TxtChapterWordSeen = false;
    TxtContentsMarkerWritten = false;
    TxtContentsHtml.clear();
    TxtHeadingCounter = 0;
    TxtCurrentParagraph.clear();
    TxtNextLine.clear();
    SingleLineParagraph = false;
    TxtImportFailure.clear();
}
