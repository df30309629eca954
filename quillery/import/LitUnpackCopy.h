// The copy of a LIT file that the outside extractor unpacks: its manifest
// (the container's list of the book's files, the "/manifest" part) rewritten
// so that the extractor reads it right and writes every file under a name of
// our own.
//
// The extractor turns a page's picture and link references (internal names)
// back into file names by taking the first manifest entry whose internal name
// begins with the reference: with "pic2" listed before "pic", a reference to
// "pic" comes out as the file of "pic2". Within each of the manifest's lists
// an entry whose internal name begins another's therefore comes first.
//
// The names the book gives its files may be in any script, twice the same, or
// lead out of the unpack folder; the package the extractor writes names them
// as the book does, with references for letters beyond ASCII. Each file is
// given a plain name of its own instead ("item07.htm"), which the extractor
// also writes into every page that refers to it, so a file is found by its
// internal name, which the package calls the item's id.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct LitStoredFile
{
    QString internalName; // the container's name of the file, the package's id of its item
    QString originalName; // the name the book gives it
    QString fileName; // the name it is unpacked under
};

struct LitUnpackCopy
{
    QByteArray lit;
    // Every file the container lists; empty when the manifest could not be
    // rewritten (damaged, stored compressed, or no room in the directory), and
    // then `lit` is the file unchanged.
    QList<LitStoredFile> files;
};

LitUnpackCopy MakeLitUnpackCopy(const QByteArray &lit);

// A number of the container's directory, written in as few bytes as it takes:
// seven bits a byte, the high bit set on every byte but the last.
QByteArray EncodedLitNumber(quint64 value);
