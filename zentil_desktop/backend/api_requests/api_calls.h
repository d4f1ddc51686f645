#pragma once

#include "backend/api_requests/api_manager.h"

#include <QList>

// The back office's endpoints: each call builds its request and sends it
// through ApiManager. Every call but the login carries the bearer token.
namespace DirectusDevGroup {

// The base URL of the configured back office (no trailing slash).
QString baseUrl();

struct AuthLoginCall {
    QCoro::Task<ApiCallResponse> call(QString idCompany, QString idUser, QString pin) const;
};
struct GetMeCall {
    QCoro::Task<ApiCallResponse> call(QString token) const;
};
struct GetCompanyCall {
    QCoro::Task<ApiCallResponse> call(QString token) const;
};
struct GetProductsCall {
    QCoro::Task<ApiCallResponse> call(QString token) const;
};
struct GetItemsCall {
    QCoro::Task<ApiCallResponse> call(QString token) const;
};
// query: already in the back office's filter syntax, values encoded with
// encodeUriComponent by the caller.
struct GetCustomersCall {
    QCoro::Task<ApiCallResponse> call(QString query, QString token) const;
};
struct AddCustomerCall {
    QCoro::Task<ApiCallResponse> call(Json customer, QString token) const;
};
struct GetDiscountsCall {
    QCoro::Task<ApiCallResponse> call(QString token) const;
};
struct GetOutletsCall {
    QCoro::Task<ApiCallResponse> call(QString token) const;
};
struct GetOrderCall {
    QCoro::Task<ApiCallResponse> call(QString query, QString token) const;
};
struct GetOrderDetailCall {
    QCoro::Task<ApiCallResponse> call(QString id, QString query, QString token) const;
};
struct CreateOrderJsonCall {
    QCoro::Task<ApiCallResponse> call(Json order, QString token) const;
};
struct UpdateFillOrderItemsCall {
    QCoro::Task<ApiCallResponse> call(QString id, QList<Json> orderItems, QString token) const;
};
// Changes the given members of a stored order, the others kept.
struct UpdateOrderCall {
    QCoro::Task<ApiCallResponse> call(QString id, Json members, QString token) const;
};
// Sets a stored order's status to "cancel"; what a cancel gives back (the
// stock) is the back office's.
struct CancelOrderCall {
    QCoro::Task<ApiCallResponse> call(QString id, QString token) const;
};
struct UpdateStockByCheckoutCall {
    QCoro::Task<ApiCallResponse> call(QString orderId, QString token) const;
};
struct GetStocksCall {
    QCoro::Task<ApiCallResponse> call(QString query, QString token) const;
};
// A file of the back office (a product picture) at its whole URL, its bytes
// as they came. Files it does not publish are readable with the cashier's
// sign-in, which goes along when there is one.
struct GetPictureCall {
    QCoro::Task<ApiBytesResponse> call(QString url, QString token) const;
};

inline const AuthLoginCall authLoginCall;
inline const GetMeCall getMeCall;
inline const GetCompanyCall getCompanyCall;
inline const GetProductsCall getProductsCall;
inline const GetItemsCall getItemsCall;
inline const GetCustomersCall getCustomersCall;
inline const AddCustomerCall addCustomerCall;
inline const GetDiscountsCall getDiscountsCall;
inline const GetOutletsCall getOutletsCall;
inline const GetOrderCall getOrderCall;
inline const GetOrderDetailCall getOrderDetailCall;
inline const CreateOrderJsonCall createOrderJsonCall;
inline const UpdateFillOrderItemsCall updateFillOrderItemsCall;
inline const UpdateOrderCall updateOrderCall;
inline const CancelOrderCall cancelOrderCall;
inline const UpdateStockByCheckoutCall updateStockByCheckoutCall;
inline const GetStocksCall getStocksCall;
inline const GetPictureCall getPictureCall;

// The request bodies, exposed for tests.
QString loginBody(const QString &idCompany, const QString &idUser, const QString &pin);
QString fillOrderItemsBody(const QList<Json> &orderItems);
QString stockBody(const QString &orderId);
// Compact JSON, or "{}" when a value cannot be written as JSON.
QString compactJsonBody(const Json &object);
// The path of a collection read asking for every row: the back office
// answers only 100 rows unless told otherwise.
QString everyRow(const QString &pathWithQuery);

} // namespace DirectusDevGroup
