// The document's binary parts (its pictures) as one text, BinaryPartsText:
// found by id, listed, extracted into files, added and removed, all as plain
// string work. A part is "<binary ...>" base64 data "</binary>".
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace verexa {

// How many parts one pass over the text looks at, at most.
inline constexpr int MaxBinaryPasses = 5000;

// Where `id="<id>"` stands, the id whole (so "pic1" never finds "pic10.png"); -1 when missing.
qsizetype FindBinaryPartId(const QString &binaryParts, const QString &id);

// ".png" or ".jpg": the id's own extension when it is one of these, else by the data's signature.
QString ImageFileExtension(const QString &id, const QString &decodedBytes);

// The file name a picture id gives without its extension: one plain name, never a path; empty when
// nothing usable is left ("../x.png" gives "x", "a/b.png" gives "b", ".." gives "").
QString ImageFileBaseName(const QString &id);

// The opening tags of the parts, trimmed, in order. `progress` hears each entry's number before it is sought.
QStringList BinaryOpeningTags(const QString &binaryParts, const std::function<void(int)> &progress = {});

// The opening tag says the part is a picture.
bool IsImagePartTag(const QString &openingTag);

struct ExtractedImages {
    int count = 0;      // the files written
    int notWritten = 0; // the pictures whose file could not be written
    QStringList files;
};
// Writes every picture part into `folder` (created when missing) under its id's name, or "FbImage_" and
// its number; other parts are skipped. An existing file of the same name is replaced.
ExtractedImages ExtractAllImages(const QString &binaryParts, const QString &folder,
                                 const std::function<void(int)> &progress = {});

struct DeletedImages {
    int files = 0;     // the files the folder held, in it and below it
    bool left = false; // the folder, or part of it, could not be deleted
};
// Deletes `folder` with everything in it; a folder that does not exist holds no files.
DeletedImages DeleteExtractedImages(const QString &folder);

struct ImagePart {
    bool found = false;
    QString openingTag;
    QString bytes; // the decoded data, byte text
};
// The part whose id is `id`: its opening tag and decoded data.
ImagePart ReadImagePart(const QString &binaryParts, const QString &id);

// Writes the part's data as "image_" and a random number with the id's extension into `folder`, which is
// emptied first. The file's path, or empty when it could not be written.
QString WriteShownImage(const ImagePart &part, const QString &id, const QString &folder);

// Whether a picture file may become the part for `href`: empty when it may, else the message to show.
QString CheckNewImageFile(const QString &href, const QString &filePath);
// The file as a new part with id `href` (its content type from the file's extension), appended to the text
// after a line break. False, with the text unchanged, when the file cannot be read.
[[nodiscard]] bool AppendImageFile(QString &binaryParts, const QString &href, const QString &filePath);

// Cuts out the part whose id is `id`; runs of line breaks left behind become one, and a text with no part
// left becomes empty. False when there is no such part.
[[nodiscard]] bool RemoveBinaryPart(QString &binaryParts, const QString &id);

} // namespace verexa
