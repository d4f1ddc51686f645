#pragma once

#include "ff/widgets/ff_model.h"
#include "till/customers.h"

#include <QCoro/QCoroTask>
#include <QList>

class CustomersModel final : public FFModel {
public:
    // The search field's text; a search runs on Enter only.
    QString searchText;

    // Loads the customers matching searchText into the store's customer
    // list, which the POS screen offers too. A failed load keeps the list.
    QCoro::Task<> geCustomerLists();
};
