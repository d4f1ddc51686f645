// Stock flow: the outlets of the order's lines, to read only their stock rows.
// An order without lines has none; the next step then skips the read (an
// empty or made-up outlet list is not a valid filter on an integer key).
module.exports = async function (data) {
  const outlets = [...new Set((data.order.order_items || []).map((l) => l.outlet).filter((o) => o != null))];
  return { count: outlets.length, outlets };
};
