// The discount dialog without the back office: a discount that cannot be
// chosen leaves the sale and the dialog as they were.
#include "app_state.h"
#include "ff/widgets/ff_dialog.h"
#include "modal_dialog/modal_discount/modal_discount_model.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace test_support;

namespace {

TEST(DiscountChoiceTest, AFractionalAmountChangesNothingAndKeepsTheDialogOpen)
{
    FFAppState &state = FFAppState::instance();
    state.setCartDiscount(1);
    state.setCartDiscountAmount(2);
    state.setCartDiscountType("fixed");
    state.setSelectedDiscount("d1");
    FFDialogContent dialog;
    QSignalSpy closing(&dialog, &FFDialogContent::closeRequested);
    ModalDiscountModel model;
    const QPointer<FFDialogContent> open(&dialog);
    const Json discount = { { "id", "d2" }, { "amount", 12.5 }, { "type", "percentage" } };
    run(model.chooseDiscount(open, discount));
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(state.cartDiscount(), 1);
    EXPECT_EQ(state.cartDiscountAmount(), 2);
    EXPECT_EQ(state.cartDiscountType(), "fixed");
    EXPECT_EQ(state.selectedDiscount(), "d1");
}

} // namespace
