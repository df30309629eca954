// The entries whose owners are built reach them: a click in the book shows the
// code of the character after the caret, and the menu opens the encoding chooser.
#include "BookViewFixture.h"
#include "quillery/import/EncodingF.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

namespace {

using BuiltEntriesTest = BookViewTest;

TEST_F(BuiltEntriesTest, AClickShowsTheCodeOfTheCharacterAfterTheCaret)
{
    StartOn("Story.htm", "<HTML><BODY><DIV id=FirstPar>Once upon a time.</DIV></BODY></HTML>");
    TextRange word = selectionOf(*form->FileDoc).createRange();
    word.moveToElementText(form->FileDoc->getElementById("FirstPar"));
    const QRect box = word.getBoundingClientRect();
    // Just left of the first letter's middle puts the caret before "O".
    Click(QPoint(box.left() + 2, box.center().y()));
    EXPECT_EQ(form->StatusPanel("SymNum")->text(), QStringLiteral("uni: 79"));
    EXPECT_FALSE(Msg().startsWith(QStringLiteral("not available yet")));
}

TEST_F(BuiltEntriesTest, TheMenuOpensTheEncodingChooser)
{
    StartOn("Story.htm", "<HTML><BODY><DIV>Once upon a time.</DIV></BODY></HTML>");
    form->MenuItem("MnEncoding")->trigger();
    EncodingFWindow *chooser = form->findChild<EncodingFWindow *>();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    chooser->close();
    EXPECT_FALSE(Msg().startsWith(QStringLiteral("not available yet")));
}

} // namespace
