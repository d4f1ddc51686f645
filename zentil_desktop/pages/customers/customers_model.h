#pragma once

#include "backend/schema/structs/customers_struct.h"
#include "ff/widgets/ff_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>

class QWidget;

// The query of a customers search: the name filter for a text, nothing at all
// for an empty one (the back office refuses to filter on an empty text, and
// no filter lists every customer).
QString customersQuery(const QString &search);

// The customers by name, comparing UTF-16 code units: capitals before small
// letters, an absent name as empty text.
QList<CustomersStruct> sortedByName(QList<CustomersStruct> customers);

class CustomersModel final : public FFModel {
public:
    // The search field's text; a search runs on Enter only.
    QString searchText;
    // Redraws the list from the state store.
    std::function<void()> rebuild = [] {};

    void dispose() override
    {
        rebuild = [] {};
    }

    // Loads the customers matching searchText into the store's customer
    // list, which the POS screen offers too. A failed load keeps the list.
    QCoro::Task<> geCustomerLists(QPointer<QWidget> page);
};
