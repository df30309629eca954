#pragma once

// A routine or window of another subsystem that the main window reaches, declared
// once with its argument types (quillery/core/MainWindowEntries.h). Its owner binds
// to the declaration and callers call through it, so a misspelt name or a wrong
// argument does not compile. Between them the call travels as the entry's name and
// its arguments as a list, which is what a test's recorder sees.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

// How another window is opened: without an owner, owned by the main window (it stays above it), or modal.
enum class FormShow { Shown, Owned, Modal };

namespace entry_args {

template<typename T> QVariant ToVariant(const T &value)
{
    return QVariant::fromValue(value);
}

// A window's way of showing travels as its word, as a recorder reads it.
inline QVariant ToVariant(FormShow how)
{
    switch (how) {
    case FormShow::Owned:
        return QStringLiteral("owned");
    case FormShow::Modal:
        return QStringLiteral("modal");
    case FormShow::Shown:
        break;
    }
    return QStringLiteral("shown");
}

template<typename T> T FromVariant(const QVariant &value)
{
    return value.value<T>();
}

template<> inline FormShow FromVariant<FormShow>(const QVariant &value)
{
    const QString word = value.toString();
    if (word == QLatin1String("owned"))
        return FormShow::Owned;
    if (word == QLatin1String("modal"))
        return FormShow::Modal;
    return FormShow::Shown;
}

} // namespace entry_args

// An owner bound to its entry: the entry's name and a call that unpacks the arguments.
// `Lead` are what the installer adds in front of them (the editing context of the book on view).
template<typename... Lead> struct EntryOwnerWith
{
    QString name;
    // True when the owner took the call.
    std::function<bool(Lead..., const QVariantList &args)> run;
};
using EntryOwner = EntryOwnerWith<>;

template<typename... Args> struct Entry
{
    const char *name;

    QString Name() const { return QLatin1String(name); }
    QVariantList Pack(const Args &...args) const { return {entry_args::ToVariant(args)...}; }

    // Binds `owner(lead..., args...)`; an owner that returns nothing takes every call.
    template<typename... Lead, typename Owner> EntryOwnerWith<Lead...> Own(Owner owner) const
    {
        return {Name(), [owner](Lead... lead, const QVariantList &args) {
                    return Invoke(owner, args, std::index_sequence_for<Args...> {}, std::forward<Lead>(lead)...);
                }};
    }

private:
    template<typename Owner, std::size_t... I, typename... Lead>
    static bool Invoke(const Owner &owner, const QVariantList &args, std::index_sequence<I...>, Lead &&...lead)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<const Owner &, Lead..., Args...>>) {
            owner(std::forward<Lead>(lead)..., entry_args::FromVariant<Args>(args.value(int(I)))...);
            return true;
        } else {
            return bool(owner(std::forward<Lead>(lead)..., entry_args::FromVariant<Args>(args.value(int(I)))...));
        }
    }
};

// A window of another subsystem: its one argument says how it is shown.
using WindowEntry = Entry<FormShow>;
