// Stock flow, first step: the order id must be a non-empty text, otherwise the
// later steps would read or mark every order.
module.exports = async function (data) {
  const id = (data.$trigger.body || {}).order_id;
  if (typeof id !== 'string' || id.length === 0) throw new Error('order_id missing');
  return { order: id };
};
