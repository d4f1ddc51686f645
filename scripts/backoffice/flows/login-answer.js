// Login flow, last step: the till reads "status" and "token" at the top level.
module.exports = async function (data) {
  const rows = data.cashier;
  if (Array.isArray(rows) && rows.length === 1 && rows[0].token) return { status: true, token: rows[0].token };
  return { status: false };
};
