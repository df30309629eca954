// The entries of the tool windows around the source view. Menu entries, toolbar keys and F12 all come
// here by the menu control's name, so each group of windows answers them in one place.
#include "verexa/mainwin/Form1.h"

#include <QHash>

namespace verexa {

void Form1Window::ToolEntry(const QString &control)
{
    enum Group { Pictures, Tags, Cleaner };
    static const QHash<QString, Group> groups{
        {QStringLiteral("Ed_ShowImage"), Pictures},        {QStringLiteral("Ed_RemoveImageResource"), Pictures},
        {QStringLiteral("Ed_AddImageResource"), Pictures}, {QStringLiteral("uExtractAllImages"), Pictures},
        {QStringLiteral("uDeleteExtractedImages"), Pictures}, {QStringLiteral("uShowBinaryList"), Pictures},
        {QStringLiteral("uShowSchema"), Pictures},         {QStringLiteral("uLoadNewSchema"), Pictures},
        {QStringLiteral("uInsertTags"), Tags},             {QStringLiteral("uInLineTags"), Tags},
        {QStringLiteral("uSettings"), Tags},               {QStringLiteral("uBookCleaner"), Cleaner},
        {QStringLiteral("uHtmlFragmentEditor"), Cleaner},
    };
    switch (groups.value(control, Cleaner)) {
    case Pictures: PictureEntry(control); break;
    case Tags: TagEntry(control); break;
    case Cleaner: CleanerEntry(control); break;
    }
}

} // namespace verexa
