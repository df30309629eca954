// The manifest inside a LIT file (its "/manifest" part) in an order the
// extractor reads right.
//
// The extractor turns a page's picture and link references (internal names)
// back into file names by taking the first manifest entry whose internal name
// begins with the reference: with "pic2" listed before "pic", a reference to
// "pic" comes out as the file of "pic2". Within each of the manifest's lists
// an entry whose internal name begins another's then comes first, so every
// reference finds its own entry.
#pragma once

#include <QByteArray>

// `lit` with the entries of each list of its manifest sorted by internal
// name, the file otherwise byte for byte the same. A file whose container or
// manifest this reading does not follow (damaged, or the manifest stored
// compressed) comes back unchanged.
QByteArray LitWithOrderedManifest(const QByteArray &lit);
