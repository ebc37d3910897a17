// SPDX-License-Identifier: MIT
#include "mapengine/render/OrxIcon.h"

#include "mapengine/model/NameDictionary.h"

#include <QFile>

#include <fstream>
#include <iterator>

namespace kalvor::render {
// Members are destroyed after this body runs, so subscribers are told with gone = true while the
// libraries still exist; each must drop its pointer to the set there.
TOrxIcon::~TOrxIcon() {
    changed(true);
}

// The set never starts empty: if the resource cannot be opened, one empty library named "Default"
// is added instead. The damage text from reading the resource is discarded.
std::unique_ptr<TOrxIcon> TOrxIcon::Builtin() {
    auto set = std::make_unique<TOrxIcon>();
    QFile resource(QStringLiteral(":/ICONLIB"));
    if (resource.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = resource.readAll();
        set->AddLibraryFromBytes(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())));
    } else {
        set->AddEmptyLibrary("Default");
    }
    return set;
}

// Subscribers are told in the order they subscribed.
void TOrxIcon::changed(bool gone) {
    const auto subscribers = subscribers_; // a subscriber may unsubscribe while it is told
    for (const auto& [key, fn] : subscribers)
        fn(gone);
}

// Keys start at 1 and only grow, so within one set a key is never handed out twice. Pass the
// returned key to Unsubscribe.
int TOrxIcon::Subscribe(std::function<void(bool gone)> subscriber) {
    subscribers_.emplace_back(nextKey_, std::move(subscriber));
    return nextKey_++;
}

// An unknown key removes nothing. Because changed() walks a copy, a subscriber removed during a
// notification is still called in that round.
void TOrxIcon::Unsubscribe(int key) {
    std::erase_if(subscribers_, [key](const auto& s) { return s.first == key; });
}

// The returned reference stays valid until Clear or destruction: the vector holds unique_ptrs, so
// growing it moves pointers, not the libraries.
TOrxIconList& TOrxIcon::AddEmptyLibrary(std::string_view name) {
    libraries_.push_back(std::make_unique<TOrxIconList>(std::string(name)));
    changed(false);
    return *libraries_.back();
}

// The library is appended even when Load fails. The caller learns of the failure only from the
// returned text, and subscribers are told either way.
std::string TOrxIcon::AddLibraryFromBytes(std::span<const std::uint8_t> bytes) {
    auto list = std::make_unique<TOrxIconList>();
    std::string damage = list->Load(bytes);
    libraries_.push_back(std::move(list));
    changed(false);
    return damage;
}

// The whole file is read into memory before parsing. Only a failed open or a hard read error
// (badbit) fails; both give error code 1 and append nothing.
Result<TOrxIconList*> TOrxIcon::AddLibraryFromFile(const std::filesystem::path& file,
                                                   std::string* damage) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{1, "cannot open the icon library " + file.string()};
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) return Error{1, "cannot read the icon library " + file.string()};
    std::string found = AddLibraryFromBytes(bytes);
    if (damage) *damage = std::move(found);
    // AddLibraryFromBytes always appends, so back() is the library just read.
    return libraries_.back().get();
}

// This can free the picture Icon() returned last (its caches go with the libraries), so that
// pointer must not be used after Clear.
void TOrxIcon::Clear() {
    libraries_.clear();
    last_.reset();
    changed(false);
}

// A linear scan compares NormalizeName results. The first match in list order wins, so a later
// library whose name normalises the same is reachable only through LibraryAt.
const TOrxIconList* TOrxIcon::find(std::string_view library) const {
    const std::string k = map::NormalizeName(library);
    for (const auto& l : libraries_)
        if (map::NormalizeName(l->Name()) == k) return l.get();
    return nullptr;
}

// When the name is absent, find gives null; no stored pointer is null, so the loop falls through
// to -1.
int TOrxIcon::LibraryIndex(std::string_view name) const {
    const TOrxIconList* l = find(name);
    for (std::size_t i = 0; i < libraries_.size(); ++i)
        if (libraries_[i].get() == l) return static_cast<int>(i);
    return -1;
}

std::string TOrxIcon::LibraryName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= libraries_.size()) return {};
    return libraries_[static_cast<std::size_t>(index)]->Name();
}

// The const_cast is sound because this is the non-const member and the set owns the libraries
// mutably.
TOrxIconList* TOrxIcon::Library(std::string_view name) {
    return const_cast<TOrxIconList*>(find(name));
}

TOrxIconList* TOrxIcon::LibraryAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= libraries_.size()) return nullptr;
    return libraries_[static_cast<std::size_t>(index)].get();
}

int TOrxIcon::IconCount(std::string_view library) const {
    const TOrxIconList* l = find(library);
    return l ? l->Count() : 0;
}

std::string TOrxIcon::IconName(std::string_view library, int index) const {
    const TOrxIconList* l = find(library);
    return l ? l->IconName(index) : std::string();
}

int TOrxIcon::IconIndex(std::string_view library, std::string_view icon) const {
    const TOrxIconList* l = find(library);
    return l ? l->IconIndex(icon) : -1;
}

// Null when the library is absent. Otherwise the library's cache rules apply, including counting a
// use.
TIconBitmap TOrxIcon::BitmapByIndex(std::string_view library, int index) {
    TOrxIconList* l = Library(library);
    return l ? l->BitmapByIndex(index) : nullptr;
}

TIconBitmap TOrxIcon::BitmapByName(std::string_view library, std::string_view icon) {
    TOrxIconList* l = Library(library);
    return l ? l->BitmapByName(icon) : nullptr;
}

// Each call replaces last_, dropping the set's hold on the previous picture; that picture lives on
// only in a library cache or with other holders. An absent icon gives null.
const TTransparentBitmap* TOrxIcon::Icon(std::string_view library, std::string_view icon) {
    last_ = BitmapByName(library, icon);
    return last_.get();
}

// The size is read from the stored BMP header without decoding, so the cache and use counts are
// untouched. Any failure gives a default-constructed TIconSize.
map::TIconSize TOrxIcon::IconSize(std::string_view library, std::string_view icon) const {
    if (const TOrxIconList* l = find(library))
        if (const TIconFileEntry* e = l->Entry(l->IconIndex(icon)))
            if (const auto size = BmpSize(e->Image)) return {size->Width, size->Height};
    return {};
}

} // namespace kalvor::render
