#pragma once

// The corrector's commands as the main window's entry layer calls them: by
// name, with the arguments its menus, toolbars and keys pass.

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

struct EditingContext;

struct CorrectorEntry
{
    QString name;
    // True when the command did its work: for a key, that the key was taken.
    std::function<bool(const EditingContext &context, const QVariantList &args)> run;
    // After it did: the open export windows show the book again.
    bool refreshesBookMakers = false;
    // After it did: the formatted range is selected again a moment later
    // when nothing is selected by then (ReselectAfterFormat).
    bool reselectsLater = false;
    // After it did: the contents button shows whether the book has a table of contents.
    bool refreshesContentsButton = false;
};

const std::vector<CorrectorEntry> &CorrectorEntries();
