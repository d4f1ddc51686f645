// Stock return flow, first step: only an update that cancels goes on, and
// only for one order (the later steps read and mark one order).
module.exports = async function (data) {
  const payload = data.$trigger.payload || {};
  const keys = data.$trigger.keys || [];
  if (payload.status !== 'cancel') return { cancel: 0 };
  if (keys.length !== 1) throw new Error('cancel one order at a time');
  return { cancel: 1, order: String(keys[0]) };
};
