// Stock flow: the outlets of the order's lines, to read only their stock rows.
module.exports = async function (data) {
  const outlets = [...new Set((data.order.order_items || []).map((l) => l.outlet).filter(Boolean))];
  return { outlets: outlets.length ? outlets : ['none'] };
};
