#pragma once

#include <QStringList>

#include <optional>

// The entries of a drop-down: option values and the labels they show.
class DropDownEntries {
public:
    DropDownEntries() = default;
    DropDownEntries(QStringList options, QStringList labels);

    int size() const { return int(options_.size()); }
    const QString &value(int index) const { return options_.at(index); }
    // The label of option i is entry i of the labels when there is one, else the option.
    QString label(int index) const;
    // The position of `value` among the options, or -1.
    int indexOf(const std::optional<QString> &value) const;
    // Whether the label of `index` contains `search`, ignoring case.
    bool matches(int index, const QString &search) const;

private:
    QStringList options_;
    QStringList labels_;
};
