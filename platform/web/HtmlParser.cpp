#include "platform/web/HtmlParser.h"

#include "platform/web/HtmlInputBounds.h"
#include "platform/web/HtmlLongRuns.h"

#include <gumbo.h>

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

namespace HtmlParser {

namespace {

// gumbo knows BASEFONT as a void element; a private name makes it an ordinary
// container, and the tree maps the name back.
const QString PrivateBaseFont = QStringLiteral("lwbasefont");

bool isTagNameEnd(QChar c)
{
    return c.isSpace() || c == u'>' || c == u'/';
}

QString renameBaseFont(const QString &html)
{
    static const QString needle = QStringLiteral("basefont");
    qsizetype hit = html.indexOf(needle, 0, Qt::CaseInsensitive);
    if (hit < 0)
        return html;
    QString out;
    out.reserve(html.size() + 64);
    qsizetype copied = 0;
    while (hit >= 0) {
        qsizetype end = hit + needle.size();
        bool startTag = hit >= 1 && html[hit - 1] == u'<';
        bool endTag = hit >= 2 && html[hit - 1] == u'/' && html[hit - 2] == u'<';
        if ((startTag || endTag) && (end >= html.size() || isTagNameEnd(html[end]))) {
            out.append(QStringView(html).mid(copied, hit - copied));
            out.append(PrivateBaseFont);
            copied = end;
        }
        hit = html.indexOf(needle, end, Qt::CaseInsensitive);
    }
    out.append(QStringView(html).mid(copied));
    return out;
}

// gumbo turns control characters (U+007F, the C1 range, most of C0) into
// U+FFFD, but books use U+007F as their visible non-breaking-space mark and
// byte text holds C1 characters. They pass the parser as private-use
// characters at an offset that the page itself does not use.
bool isMaskedControl(char16_t c)
{
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || (c >= 0x0E && c <= 0x1F) || (c >= 0x7F && c <= 0x9F);
}

class ControlMask
{
public:
    // Returns the text to parse; `html` is changed only when it holds control characters.
    // `runsMark` (when not 0) is the long runs' mark, the parser's own character:
    // it leaves its block to the controls, where it stands at an offset no control takes.
    QString mask(const QString &html, char16_t runsMark = 0)
    {
        bool any = false;
        std::vector<bool> usedBlocks(0x19, false); // 256-character blocks of U+E000..U+F8FF
        for (QChar c : html) {
            char16_t u = c.unicode();
            if (isMaskedControl(u))
                any = true;
            else if (u >= 0xE000 && u < 0xF900 && u != runsMark)
                usedBlocks[(u - 0xE000) >> 8] = true;
        }
        if (!any)
            return html;
        for (size_t b = 0; b < usedBlocks.size(); ++b) {
            if (!usedBlocks[b]) {
                base = char16_t(0xE000 + (b << 8));
                break;
            }
        }
        if (!base)
            return html;
        QString out = html;
        for (QChar &c : out) {
            if (isMaskedControl(c.unicode()))
                c = QChar(char16_t(base + c.unicode()));
        }
        return out;
    }

    void unmask(QString &text) const
    {
        const auto masked = [this](QChar c) {
            const char16_t u = c.unicode();
            return u >= base && u < base + 0x100 && isMaskedControl(char16_t(u - base));
        };
        // A string without one stays shared (tag names, attribute names and short values are).
        if (!base || std::none_of(text.cbegin(), text.cend(), masked))
            return;
        for (QChar &c : text) {
            if (masked(c))
                c = QChar(char16_t(c.unicode() - base));
        }
    }

    void unmaskTree(std::vector<NodePtr> &nodes) const
    {
        if (!base)
            return;
        std::vector<Node *> pending;
        for (auto &n : nodes)
            pending.push_back(n.get());
        while (!pending.empty()) {
            Node *n = pending.back();
            pending.pop_back();
            if (n->isElement()) {
                QString tag = n->tag();
                unmask(tag);
                n->setTag(std::move(tag));
            } else {
                unmask(n->dataRef());
            }
            for (Attribute &a : n->attributes) {
                unmask(a.name);
                unmask(a.value);
            }
            for (auto &c : n->children)
                pending.push_back(c.get());
        }
    }

private:
    char16_t base = 0;
};

QString tagNameOf(const GumboElement &element, const LongRuns &runs)
{
    if (element.tag != GUMBO_TAG_UNKNOWN && element.tag < GUMBO_TAG_LAST) {
        // One shared string per known tag, so the tree does not hold a copy per element.
        static const std::vector<QString> knownNames = [] {
            std::vector<QString> names;
            for (int t = 0; t < GUMBO_TAG_LAST; ++t)
                names.push_back(QString::fromLatin1(gumbo_normalized_tagname(GumboTag(t))).toUpper());
            return names;
        }();
        return knownNames[size_t(element.tag)];
    }
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    if (piece.length == 0 || !piece.data)
        return QStringLiteral("UNKNOWN");
    QString name = runs.decode(piece.data, qsizetype(piece.length));
    if (name.compare(PrivateBaseFont, Qt::CaseInsensitive) == 0)
        return QStringLiteral("BASEFONT");
    return name.toUpper();
}

bool isEnumeratedAttribute(const QString &tag, const QString &name)
{
    if (name == u"align" || name == u"valign" || name == u"clear" || name == u"dir" || name == u"method")
        return true;
    return name == u"type" && tag == u"INPUT";
}

} // namespace

bool isWhitespaceBoundary(QStringView tag)
{
    return HtmlTags::isBlock(tag) || tag == u"BODY" || tag == u"HTML" || tag == u"HEAD" || tag == u"TITLE"
        || tag == u"META" || tag == u"LINK" || tag == u"STYLE" || tag == u"SCRIPT" || tag == u"BASE";
}

FragmentEdges edgesAt(const Node &parent, int index)
{
    auto boundary = [](const Node *n) { return n->isElement() && isWhitespaceBoundary(n->tag()); };
    auto neighbour = [&](int i, int step) -> const Node * {
        for (; i >= 0 && i < int(parent.children.size()); i += step) {
            if (parent.children[size_t(i)]->type != NodeType::Comment)
                return parent.children[size_t(i)].get();
        }
        return nullptr;
    };
    const Node *before = neighbour(index - 1, -1);
    const Node *after = neighbour(index, +1);
    const bool parentIsBoundary = boundary(&parent);
    return {before ? boundary(before) : parentIsBoundary, after ? boundary(after) : parentIsBoundary};
}

namespace {

bool isBoundaryTag(QStringView tag)
{
    return isWhitespaceBoundary(tag);
}

bool isCollapsible(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

QString collapse(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (QChar c : text) {
        if (isCollapsible(c)) {
            if (!inRun)
                out.append(u' ');
            inRun = true;
        } else {
            out.append(c);
            inRun = false;
        }
    }
    return out;
}

bool needsCollapse(const QString &text)
{
    bool prevBlank = false;
    for (QChar c : text) {
        if (c == u' ') {
            if (prevBlank)
                return true;
            prevBlank = true;
        } else if (isCollapsible(c)) {
            return true;
        } else {
            prevBlank = false;
        }
    }
    return false;
}

// Whether `n` is a block, or an inline element whose content at that edge is
// one (the book's <SPAN id=title><DIV ...>...</DIV></SPAN>): white space next
// to it then lies between two block boxes and is never shown.
bool isBlockAtEdge(const Node &n, bool lastEdge)
{
    const Node *e = &n;
    while (e && e->isElement()) {
        if (isBoundaryTag(e->tag()))
            return true;
        const Node *edge = nullptr;
        for (size_t k = 0; k < e->children.size(); ++k) {
            const Node *c = e->children[lastEdge ? e->children.size() - 1 - k : k].get();
            if (c->type != NodeType::Comment) {
                edge = c;
                break;
            }
        }
        e = edge;
    }
    return false;
}

// The sibling the text touches on one side, comments and blank text already
// removed (an empty slot) skipped: 1 when it is a block (or the list edge
// counts as a boundary), 0 otherwise.
bool touchesBoundary(const std::vector<NodePtr> &list, size_t i, int step, bool edgeIsBoundary)
{
    for (long j = long(i) + step; j >= 0 && j < long(list.size()); j += step) {
        const Node *n = list[size_t(j)].get();
        if (!n || n->type == NodeType::Comment)
            continue;
        return isBlockAtEdge(*n, step < 0);
    }
    return edgeIsBoundary;
}

void normaliseList(std::vector<NodePtr> &list, FragmentEdges edges)
{
    bool anyRemoved = false;
    for (size_t i = 0; i < list.size(); ++i) {
        Node &n = *list[i];
        if (!n.isText())
            continue;
        QString &text = n.dataRef();
        if (needsCollapse(text))
            text = collapse(text);
        if (text.isEmpty())
            continue;
        bool before = touchesBoundary(list, i, -1, edges.startIsBoundary);
        bool after = touchesBoundary(list, i, +1, edges.endIsBoundary);
        if (before && text.startsWith(u' '))
            text.remove(0, 1);
        if (after && text.endsWith(u' '))
            text.chop(1);
        if (text.isEmpty()) {
            list[i].reset();
            anyRemoved = true;
        }
    }
    if (anyRemoved) {
        std::erase_if(list, [](const NodePtr &p) { return !p; });
    }
}

void normaliseTree(std::vector<NodePtr> &top, FragmentEdges edges)
{
    normaliseList(top, edges);
    std::vector<Node *> pending;
    for (auto &n : top) {
        if (n->isElement())
            pending.push_back(n.get());
    }
    while (!pending.empty()) {
        Node *e = pending.back();
        pending.pop_back();
        if (HtmlTags::keepsWhitespace(e->tag()))
            continue;
        auto removedFrom = e->children.size();
        bool block = isBoundaryTag(e->tag());
        normaliseList(e->children, {block, block});
        if (removedFrom != e->children.size()) {
            for (auto &c : e->children)
                c->parentSlotHint = -1;
        }
        for (auto &c : e->children) {
            if (c->isElement())
                pending.push_back(c.get());
        }
    }
}

// The arena's chunks, kept from one parse to the next up to a bound: pages
// the process has written before cost far less than fresh ones, and a book
// is parsed again with every larger edit. The bound is small because the
// chunks come back while the converted tree grows: what the pool keeps, that
// tree cannot reuse, and a large page's peak grows by it.
class ChunkPool
{
public:
    static constexpr size_t ChunkSize = size_t(1) << 20;
    static constexpr size_t MaxKept = 16;

    static ChunkPool &instance()
    {
        static ChunkPool pool;
        return pool;
    }

    ~ChunkPool()
    {
        for (char *chunk : kept)
            std::free(chunk);
    }

    char *take()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!kept.empty()) {
                char *chunk = kept.back();
                kept.pop_back();
                return chunk;
            }
        }
        return static_cast<char *>(std::malloc(ChunkSize));
    }

    void give(char *chunk)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (kept.size() < MaxKept)
            kept.push_back(chunk);
        else
            std::free(chunk);
    }

private:
    std::mutex mutex;
    std::vector<char *> kept;
};

// gumbo makes many small allocations and frees most of them again soon (a
// token's buffers, a vector outgrown). A freed block goes on the free list of
// its size and serves the next request of that size: without that, a page of
// a hundred thousand lines left its spent token buffers in the arena, some 17
// bytes for each byte of the page. Once the parse is done the arena only lets
// go: the conversion retires gumbo's nodes as it is done with them, and a chunk
// goes back as soon as nothing in it is alive, so the two trees are not both
// whole at any time. The conversion follows document order, which is about
// the order gumbo made the nodes in, so chunks empty one after another.
class GumboArena
{
public:
    GumboArena() = default;
    GumboArena(const GumboArena &) = delete;
    GumboArena &operator=(const GumboArena &) = delete;

    ~GumboArena()
    {
        for (char *chunk : chunks) {
            if (chunk)
                letGo(chunk);
        }
        for (char *block : large)
            std::free(block);
    }

    static void *allocate(void *self, size_t size) { return static_cast<GumboArena *>(self)->take(size); }
    static void release(void *self, void *block) { static_cast<GumboArena *>(self)->giveBack(block); }

    // From now on nothing is allocated, and a freed block is not kept for reuse.
    void startRetiring()
    {
        retiring = true;
        freeLists = {};
        next = nullptr;
        left = 0;
        for (size_t i = 0; i < chunks.size(); ++i)
            releaseIfEmpty(uint32_t(i));
    }

    void retire(const void *block) { giveBack(const_cast<void *>(block)); }

private:
    // Each block is preceded by its size class and the index of its chunk
    // (or of its entry in `large`: blocks beyond the largest class are the system's own).
    struct Header
    {
        uint32_t sizeClass;
        uint32_t index;
    };
    static_assert(sizeof(Header) == 8);
    static constexpr size_t Granule = 8;
    static constexpr size_t LargestClass = ChunkPool::ChunkSize / 4 / Granule;
    static constexpr uint32_t LargeMark = LargestClass + 1;

    static Header &headerOf(void *block)
    {
        return *reinterpret_cast<Header *>(static_cast<char *>(block) - sizeof(Header));
    }

    void *take(size_t size)
    {
        const size_t sizeClass = std::max<size_t>(1, (size + Granule - 1) / Granule); // room for the free-list link
        if (sizeClass > LargestClass) {
            char *block = static_cast<char *>(std::malloc(sizeof(Header) + size));
            if (!block)
                std::abort(); // gumbo cannot handle a failed allocation either
            new (block) Header {LargeMark, uint32_t(large.size())};
            large.push_back(block);
            return block + sizeof(Header);
        }
        if (sizeClass < freeLists.size() && freeLists[sizeClass]) {
            void *block = freeLists[sizeClass];
            freeLists[sizeClass] = *static_cast<void **>(block);
            ++live[headerOf(block).index];
            return block;
        }
        const size_t need = sizeof(Header) + sizeClass * Granule;
        if (need > left) {
            char *chunk = ChunkPool::instance().take();
            if (!chunk)
                std::abort();
            chunks.push_back(chunk);
            live.push_back(0);
            next = chunk;
            left = ChunkPool::ChunkSize;
        }
        new (next) Header {uint32_t(sizeClass), uint32_t(chunks.size() - 1)};
        void *block = next + sizeof(Header);
        next += need;
        left -= need;
        ++live.back();
        return block;
    }

    void giveBack(void *block)
    {
        if (!block)
            return;
        const Header header = headerOf(block);
        if (header.sizeClass == LargeMark) {
            std::free(large[header.index]);
            large[header.index] = nullptr;
            return;
        }
        --live[header.index];
        if (retiring) {
            releaseIfEmpty(header.index);
            return;
        }
        if (header.sizeClass >= freeLists.size())
            freeLists.resize(header.sizeClass + 1, nullptr);
        *static_cast<void **>(block) = freeLists[header.sizeClass];
        freeLists[header.sizeClass] = block;
    }

    void releaseIfEmpty(uint32_t index)
    {
        if (live[index] == 0 && chunks[index]) {
            letGo(chunks[index]);
            chunks[index] = nullptr;
        }
    }

    // A large page's chunks go back to the system: the few the pool could keep
    // would spare its next parse little, and held there they stay out of reach
    // of the tree being converted and of the layout after it.
    void letGo(char *chunk) const
    {
        if (chunks.size() > ChunkPool::MaxKept)
            std::free(chunk);
        else
            ChunkPool::instance().give(chunk);
    }

    std::vector<char *> chunks; // null once given back
    std::vector<uint32_t> live; // blocks in use, by chunk
    std::vector<char *> large; // null once freed
    std::vector<void *> freeLists; // by size class in granules
    char *next = nullptr;
    size_t left = 0;
    bool retiring = false;
};

struct GumboParse
{
    GumboArena arena;
    GumboOutput *output = nullptr;

    GumboOptions options()
    {
        GumboOptions o = kGumboDefaultOptions;
        o.allocator = &GumboArena::allocate;
        o.deallocator = &GumboArena::release;
        o.userdata = &arena;
        o.max_errors = 0; // nothing reads them, and each holds a copy of the open elements
        return o;
    }
};

// The attribute names, short values and short texts of one parse, one string
// for each: a page's many elements repeat a few of them ("class", "t", one
// indentation style a level, the tag texts of a source view), and a string per
// node costs more than the node.
class SharedStrings
{
public:
    explicit SharedStrings(const LongRuns &runs)
        : runs(runs)
    {
    }

    QString of(const char *utf8)
    {
        const std::string_view text(utf8);
        if (text.size() > MaxLength)
            return decoded(text);
        if (const auto it = made.find(text); it != made.end())
            return it->second;
        QString shared = decoded(text);
        if (made.size() < MaxKept)
            made.emplace(text, shared);
        return shared;
    }

private:
    // At its own size: decoding makes room for a character a byte, twice what
    // text in two-byte letters needs, and the tree keeps it.
    QString decoded(std::string_view text) const
    {
        QString out = runs.decode(text.data(), qsizetype(text.size()));
        if (out.capacity() > out.size())
            out.squeeze();
        return out;
    }

    const LongRuns &runs;
    static constexpr size_t MaxLength = 64;
    static constexpr size_t MaxKept = 4096;
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };
    // Own copies of the keys: gumbo's strings are retired while the map is in use.
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> made;
};

bool isElementNode(const GumboNode &g)
{
    return g.type == GUMBO_NODE_ELEMENT || g.type == GUMBO_NODE_TEMPLATE;
}

// gumbo's tree into ours. Each gumbo node is retired as soon as it is
// converted (an element once its children are), so at any time the arena
// holds only the part of gumbo's tree not yet converted: the peak is about
// our tree plus one chunk per level of the nesting bound, not both trees.
class TreeConverter
{
public:
    TreeConverter(GumboArena &arena, const LongRuns &runs)
        : arena(arena)
        , runs(runs)
        , strings(runs)
    {
        arena.startRetiring();
    }

    // The node alone (an element without its children); null for node kinds the tree does not keep.
    NodePtr convertShell(const GumboNode &g)
    {
        if (isElementNode(g))
            return convertElementShell(g.v.element);
        NodePtr node;
        switch (g.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            node = Node::createText(textOf(g));
            break;
        case GUMBO_NODE_COMMENT:
            node = Node::createComment(textOf(g));
            break;
        default:
            break;
        }
        if (g.type != GUMBO_NODE_DOCUMENT)
            arena.retire(g.v.text.text);
        return node;
    }

    // Converts the children of `from` into `into`, depth first with an explicit
    // stack (deeply nested pages must not exhaust the call stack), and retires
    // them. Elements more than `levels` below `into` are left out, their
    // content kept in the deepest element above them.
    void convertChildren(const GumboNode &from, Node &into, int levels)
    {
        struct Frame
        {
            const GumboNode *from;
            unsigned next;
            Node *node;
            bool dropsBlankAfterBlock;
            bool normalised; // white space in its subtree is normalised
        };
        std::vector<Frame> stack;
        const bool normalised = !HtmlTags::keepsWhitespace(into.tag());
        stack.push_back({&from, 0, &into, false, normalised});
        while (!stack.empty()) {
            Frame &top = stack.back();
            const GumboVector &children = top.from->v.element.children;
            if (top.next >= children.length) {
                if (top.from != &from)
                    retireNode(*top.from);
                stack.pop_back();
                continue;
            }
            auto *g = static_cast<const GumboNode *>(children.data[top.next++]);
            Node *parent = top.node;
            if (top.dropsBlankAfterBlock && isBlankAfterBlock(*g, *parent)) {
                arena.retire(g->v.text.text);
                retireNode(*g);
                continue;
            }
            if (isElementNode(*g) && int(stack.size()) > levels) {
                const Frame hoisted {g, 0, parent, top.dropsBlankAfterBlock, top.normalised};
                convertShell(*g); // its attributes retired with it
                stack.push_back(hoisted);
                continue;
            }
            NodePtr node = convertShell(*g);
            if (!node || !isElementNode(*g)) {
                retireNode(*g);
                if (!node)
                    continue;
            }
            node->parent = parent;
            Node *raw = node.get();
            parent->children.push_back(std::move(node));
            if (isElementNode(*g)) {
                const bool inner = top.normalised && !HtmlTags::keepsWhitespace(raw->tag());
                raw->children.reserve(g->v.element.children.length);
                stack.push_back({g, 0, raw, inner && isBoundaryTag(raw->tag()), inner});
            }
        }
    }

    // The node itself, once its content is converted (a leaf's text and an element's attributes already are).
    void retireNode(const GumboNode &g)
    {
        if (isElementNode(g))
            arena.retire(g.v.element.children.data);
        arena.retire(&g);
    }

private:
    QString textOf(const GumboNode &g) { return strings.of(g.v.text.text); }

    // White space right after a block, in a block whose white space is
    // normalised: the normalisation would drop it whatever follows, so it is
    // never made. Dropping it early changes nothing else the normalisation
    // sees: text before it looks ahead no further than the block, text after
    // it looks back past it once it is dropped, and the enclosing block is a
    // boundary whatever its last child.
    static bool isBlankAfterBlock(const GumboNode &g, const Node &parent)
    {
        if (g.type != GUMBO_NODE_WHITESPACE && g.type != GUMBO_NODE_TEXT)
            return false;
        const char *text = g.v.text.text;
        if (!*text)
            return false;
        for (const char *c = text; *c; ++c) {
            if (!isCollapsible(QChar(char16_t(static_cast<unsigned char>(*c)))))
                return false;
        }
        for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
            if ((*it)->type != NodeType::Comment)
                return (*it)->isElement() && isBlockAtEdge(**it, true);
        }
        return false;
    }

    NodePtr convertElementShell(const GumboElement &element)
    {
        auto node = std::make_shared<Node>(NodeType::Element);
        node->setTag(tagNameOf(element, runs));
        node->attributes.reserve(element.attributes.length);
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            auto *a = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            Attribute attr;
            attr.name = strings.of(a->name);
            attr.value = strings.of(a->value);
            // gumbo reports a bare attribute's name as its original value.
            attr.bare = a->original_value.length == 0 || a->original_value.data == a->original_name.data;
            if (isEnumeratedAttribute(node->tag(), attr.name))
                attr.value = attr.value.toLower();
            node->attributes.push_back(std::move(attr));
            arena.retire(a->name);
            arena.retire(a->value);
            arena.retire(a);
        }
        arena.retire(element.attributes.data);
        return node;
    }

    GumboArena &arena;
    const LongRuns &runs;
    SharedStrings strings;
};

} // namespace

std::vector<NodePtr> parseDocument(QString html, const QByteArray &pageUtf8)
{
    ControlMask controls;
    LongRuns runs;
    QByteArray utf8; // the page, which long runs are read back from
    QByteArray parsed; // what gumbo reads
    if (html.isNull() && !pageUtf8.isNull()) {
        // The steps before gumbo read the page with its long runs cut, so a
        // long book is never decoded whole; the cut page is parsed when they change nothing.
        utf8 = pageUtf8;
        const QByteArray shortened = runs.shorten(utf8);
        const QString page = QString::fromUtf8(shortened);
        const QString prepared = controls.mask(HtmlInputBounds::bound(renameBaseFont(page)), runs.markCharacter());
        parsed = prepared.constData() == page.constData() ? shortened : prepared.toUtf8();
    } else {
        QString prepared = controls.mask(HtmlInputBounds::bound(renameBaseFont(html)));
        // gumbo reads the bytes; a page moved in goes before gumbo's tree is built.
        html = QString();
        utf8 = prepared.toUtf8();
        utf8.squeeze(); // made with room for three bytes a character
        prepared = QString();
        parsed = runs.shorten(utf8);
    }
    GumboParse parse;
    GumboOptions options = parse.options();
    parse.output = gumbo_parse_with_options(&options, parsed.constData(), size_t(parsed.size()));
    Node holder(NodeType::Document);
    TreeConverter converter(parse.arena, runs);
    // The document node's own children: comments before <html> and the root.
    const GumboVector &top = parse.output->document->v.document.children;
    for (unsigned i = 0; i < top.length; ++i) {
        auto *g = static_cast<const GumboNode *>(top.data[i]);
        NodePtr node = converter.convertShell(*g);
        if (node && !node->isText()) {
            node->parent = &holder;
            if (isElementNode(*g))
                converter.convertChildren(*g, *node, HtmlInputBounds::MaxTreeDepth - 1);
            holder.children.push_back(std::move(node));
        }
        converter.retireNode(*g);
    }
    normaliseTree(holder.children, {true, true});
    controls.unmaskTree(holder.children);
    std::vector<NodePtr> result;
    result.swap(holder.children);
    for (auto &n : result)
        n->parent = nullptr;
    return result;
}

std::vector<NodePtr> parseFragment(const QString &html, const QString &contextTag, FragmentEdges edges)
{
    ControlMask controls;
    const QByteArray utf8 = controls.mask(HtmlInputBounds::bound(renameBaseFont(html))).toUtf8();
    LongRuns runs;
    const QByteArray parsed = runs.shorten(utf8);
    GumboParse parse;
    GumboOptions options = parse.options();
    QByteArray lowerContext = contextTag.toLower().toLatin1();
    GumboTag context = gumbo_tag_enum(lowerContext.constData());
    if (context == GUMBO_TAG_UNKNOWN || context == GUMBO_TAG_LAST)
        context = GUMBO_TAG_DIV; // BASEFONT, pseudo tags: ordinary flow content
    options.fragment_context = context;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    parse.output = gumbo_parse_with_options(&options, parsed.constData(), size_t(parsed.size()));
    Node holder(NodeType::Element);
    holder.setTag(contextTag);
    TreeConverter converter(parse.arena, runs);
    converter.convertChildren(*parse.output->root, holder, HtmlInputBounds::MaxTreeDepth);
    if (!HtmlTags::keepsWhitespace(contextTag))
        normaliseTree(holder.children, edges);
    controls.unmaskTree(holder.children);
    std::vector<NodePtr> result;
    result.swap(holder.children);
    for (auto &n : result) {
        n->parent = nullptr;
        n->parentSlotHint = -1;
    }
    return result;
}

namespace {

// Whether the start or end of an element of this tag parts the words on its
// two sides, as a browser shows them: the blocks and a line break.
bool partsWords(GumboTag tag)
{
    static const auto parting = [] {
        std::vector<bool> table(size_t(GUMBO_TAG_LAST) + 1, false);
        for (int i = 0; i < int(GUMBO_TAG_LAST); ++i) {
            const QString name = QString::fromLatin1(gumbo_normalized_tagname(GumboTag(i))).toUpper();
            table[size_t(i)] = HtmlTags::isBlock(name) || name == u"BR";
        }
        return table;
    }();
    return parting[size_t(tag)];
}

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
}

} // namespace

QString textContent(const QString &html)
{
    ControlMask controls;
    const QByteArray utf8 = controls.mask(HtmlInputBounds::bound(html)).toUtf8();
    GumboParse parse;
    GumboOptions options = parse.options();
    parse.output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    QByteArray text;
    text.reserve(utf8.size());
    // Depth first with an explicit stack (pages may nest deeply), children in
    // order; an element that parts words comes back once more as it ends.
    struct Visit
    {
        const GumboNode *node;
        bool ending;
    };
    std::vector<Visit> pending {{parse.output->document, false}};
    bool wordsParted = false;
    while (!pending.empty()) {
        const Visit visit = pending.back();
        pending.pop_back();
        const GumboNode *node = visit.node;
        if (visit.ending) {
            wordsParted = true;
        } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE
                   || node->type == GUMBO_NODE_CDATA) {
            const char *piece = node->v.text.text;
            if (*piece == 0)
                continue;
            // Two blocks' words stay two words: "<dt>term</dt><dd>Text" is no "termText".
            if (wordsParted && !text.isEmpty() && !isAsciiSpace(text.back()) && !isAsciiSpace(*piece))
                text.append(' ');
            text.append(piece);
            wordsParted = false;
        } else if (node->type == GUMBO_NODE_DOCUMENT
                   || ((node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
                       && node->v.element.tag != GUMBO_TAG_SCRIPT && node->v.element.tag != GUMBO_TAG_STYLE)) {
            const bool parting = node->type != GUMBO_NODE_DOCUMENT && partsWords(node->v.element.tag);
            if (parting) {
                wordsParted = true;
                pending.push_back({node, true});
            }
            const GumboVector &children
                = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
            for (unsigned i = children.length; i > 0; --i)
                pending.push_back({static_cast<const GumboNode *>(children.data[i - 1]), false});
        }
    }
    QString result = QString::fromUtf8(text);
    controls.unmask(result);
    return result;
}

} // namespace HtmlParser
