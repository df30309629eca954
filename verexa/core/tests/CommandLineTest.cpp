/*
 * Tests how the joined argument line becomes an action and a path. Each case joins its arguments
 * with JoinArguments and parses the one string, so the path is cut from that string, not from the
 * argument list. Quotes come off a lone path but stay when "-L" follows. A lower-case flag becomes
 * part of the path.
 */
#include "verexa/core/CommandLine.h"

#include <gtest/gtest.h>

using namespace verexa;

TEST(VerexaCommandLine, LinesAreReadByTheFirstRuleThatFits)
{
    struct Case {
        QStringList arguments;
        CommandLineAction action;
        QString path;
    };
    const Case cases[] = {
        {{}, CommandLineAction::ShowWindow, {}},
        {{"/books/a.fb2", "-V"}, CommandLineAction::Validate, "/books/a.fb2"},
        {{"/books/a.fb2", "-L"}, CommandLineAction::Open, "/books/a.fb2"},
        {{"/books/a.fb2"}, CommandLineAction::Open, "/books/a.fb2"},
        {{"/my-books/a.fb2"}, CommandLineAction::Open, "/my-books/a.fb2"},
        {{"/my-books/a.fb2", "-L"}, CommandLineAction::Open, "/my-books/a.fb2"},
        {{"/my books/a b.fb2", "-V"}, CommandLineAction::Validate, "/my books/a b.fb2"}, // split by the shell
        {{"\"/books/a.fb2\""}, CommandLineAction::Open, "/books/a.fb2"},
        {{"\"/books/a.fb2\"", "-L"}, CommandLineAction::Open, "\"/books/a.fb2\""},
        {{"/a.fb2-L"}, CommandLineAction::Open, "/a.fb"},
        {{"/a.fb2", "-l"}, CommandLineAction::Open, "/a.fb2 -l"},
        {{"-L"}, CommandLineAction::Open, {}},
        {{"L"}, CommandLineAction::Open, {}},
        {{"V"}, CommandLineAction::Validate, {}},
        {{"-"}, CommandLineAction::Open, "-"},
    };
    // With no arguments the window is shown. A lone "V" validates with no path, and a lone "L" or
    // "-L" opens with no path.
    for (const Case &c : cases) {
        const CommandLineRequest request = ParseCommandLine(JoinArguments(c.arguments));
        EXPECT_EQ(request.action, c.action) << c.arguments.join('|').toStdString();
        EXPECT_EQ(request.path, c.path) << c.arguments.join('|').toStdString();
    }
}
