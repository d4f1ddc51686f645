/*
 * Runs the two asynchronous jobs of the item picker: reloading the catalogue and adding an item to
 * the cart. Either may still be waiting when the dialog is destroyed, so each checks the guarded
 * dialog pointer after its wait, before it touches the dialog or this object.
 */
#include "modal_dialog/modal_list_items/modal_list_items_model.h"

#include "app_state.h"
#include "auth/custom_auth/auth_util.h"
#include "ff/widgets/ff_dialog.h"
#include "till/catalogue_load.h"

#include <QLineEdit>

void ModalListItemsModel::dispose()
{
    // The fields belong to the dialog's widget tree, which releases them.
    skuSearchField.clear();
    nameSearchField.clear();
}

QCoro::Task<LoadOutcome> ModalListItemsModel::reloadCatalogue(QPointer<FFDialogContent> dialog)
{
    const QString token = currentAuthenticationToken().value_or(QString());
    CatalogueLoad load = co_await loadCatalogue(FFAppState::instance(), token);
    // Gone with the dialog: `this` may no longer be touched.
    if (!dialog)
        co_return load.outcome;
    itemsResponse = load.response;
    co_return load.outcome;
}

QCoro::Task<AddToCart> ModalListItemsModel::addToCart(
    QPointer<FFDialogContent> dialog, ItemsStruct item)
{
    const QString sku = item.sku();
    FFAppState &state = FFAppState::instance();
    const AddToCart result = addItemToCart(state, sku, item);
    // A refusal returns before the store is told of a change, so nothing is recomputed and the
    // dialog is not asked to close.
    if (result != AddToCart::Added)
        co_return result;
    state.update(StoreArea::Sale);
    co_await recalculateAllGlobal();
    if (!dialog)
        co_return result;
    Q_EMIT dialog->closeRequested();
    co_return result;
}
