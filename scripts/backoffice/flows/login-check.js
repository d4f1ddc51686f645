// Login flow, first step: only three non-empty texts may reach the cashier
// lookup (an empty filter value would make the lookup fail, a non-text could
// widen it). Throwing here takes the flow to its "refused" answer.
module.exports = async function (data) {
  const body = data.$trigger.body || {};
  const ok = (v) => typeof v === 'string' && v.length > 0;
  if (!ok(body.id_company) || !ok(body.id_user) || !ok(body.pin)) throw new Error('incomplete login');
  return { company: body.id_company, user: body.id_user, pin: body.pin };
};
