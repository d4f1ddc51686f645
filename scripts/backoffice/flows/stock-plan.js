// Stock flows: the new stock of every row matched by a line (same outlet,
// product and variant; several lines of one item add up). A sale takes the
// quantities (SIGN -1), a cancel gives them back (SIGN 1).
const SIGN = -1;
module.exports = async function (data) {
  const key = (o, p, v) => `${o}|${p}|${v || ''}`;
  const want = new Map();
  for (const l of data.order.order_items || []) {
    const k = key(l.outlet, l.product, l.variant);
    want.set(k, (want.get(k) || 0) + (Number(l.qty) || 0));
  }
  const updates = [];
  for (const s of data.stocks || []) {
    const k = key(s.outlet, s.product, s.variant);
    if (!want.has(k)) continue;
    updates.push({ id: s.id, stock: (s.stock || 0) + SIGN * want.get(k) });
    want.delete(k); // a duplicate stock row is not counted twice
  }
  return { count: updates.length, updates };
};
