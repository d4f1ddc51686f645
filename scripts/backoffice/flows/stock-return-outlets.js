// Stock return flow: the outlets of the order's lines, when the stock flow
// took the order's stock (its marker exists); none otherwise, and nothing is
// given back.
module.exports = async function (data) {
  const taken = Array.isArray(data.deducted) && data.deducted.length > 0;
  if (!taken) return { count: 0, outlets: [] };
  const outlets = [...new Set((data.order.order_items || []).map((l) => l.outlet).filter((o) => o != null))];
  return { count: outlets.length, outlets };
};
