// Reading the description of an existing DuredirBook file for the export
// window's description page: its values by the page's field numbers, the
// document authors and translators, and its cover picture.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct Fb2Description {
    QStringList fields = QStringList(31); // 0 genres ... 20 ISBN, by the page's numbers
    QStringList texts = QStringList(4);   // 0 annotation, 1 history, 2 custom information
    QList<QStringList> documentAuthors;   // first, middle, last name, nickname, e-mail
    QList<QStringList> translators;       // first, middle, last name
    QString coverPictureFile;             // the picture the title-info shows, in the work folder
    bool hasAnnotation = false;
    bool hasLanguage = false;
    bool hasId = false;
};

// The texts of up to `maxCount` elements from `openText` to `closeText`,
// joined with ", ".
QString Fb2JoinElementTexts(const QString &text, const QString &openText, const QString &closeText, int maxCount);

// The description markup (wide text) read into its fields. A cover picture of
// the title-info counts only when its src is a plain file name of `workFolder`.
Fb2Description Fb2ParseDescription(QString text, const QString &workFolder);

// Deletes the cover pictures saved as `importedCoverFile`, in both its forms
// (".png" and ".jpg"); none is no error.
void Fb2DeleteImportedCoverFiles(const QString &importedCoverFile);

// The description of a DuredirBook file, decoded as the import decodes the
// book (byte-order mark, declared encoding, else UTF-8 when the bytes read as
// such, else windows-1251). A cover binary is saved as
// `importedCoverFile` with ".png" or ".jpg" and shown in the description as a
// picture of the work folder (none is saved when `importedCoverFile` is empty). Empty, with `message` set, when the
// file has no description or names an encoding that cannot be decoded.
QString Fb2ReadDescriptionFile(const QString &path, const QString &importedCoverFile, QString &message);
