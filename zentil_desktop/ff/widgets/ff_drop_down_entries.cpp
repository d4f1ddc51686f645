/*
 * Keeps options and their labels paired by position, for lookup and search.
 */
#include "ff/widgets/ff_drop_down_entries.h"

DropDownEntries::DropDownEntries(QStringList options, QStringList labels)
    : options_(std::move(options))
    , labels_(std::move(labels))
{
}

QString DropDownEntries::label(int index) const
{
    return index < labels_.size() ? labels_.at(index) : options_.at(index);
}

int DropDownEntries::indexOf(const std::optional<QString> &value) const
{
    // An absent value gives -1 like an unknown one; among duplicate options the first wins.
    return value ? int(options_.indexOf(*value)) : -1;
}

bool DropDownEntries::matches(int index, const QString &search) const
{
    return label(index).toLower().contains(search.toLower());
}
