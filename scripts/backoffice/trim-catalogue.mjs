// Shrinks the DEMO company's catalogue back to COUNT items through the REST
// API, as the admin: the newest items beyond COUNT go, with the variants and
// products no item left uses. It undoes seed-catalogue.mjs for a test that
// grew the catalogue of a back office other tests share. A catalogue of COUNT
// items or fewer is left alone.
//
// Usage: node trim-catalogue.mjs BASE_URL COUNT   (ADMIN_EMAIL / ADMIN_PASSWORD in env)
const [base, countArg] = process.argv.slice(2);
const target = Number(countArg);
if (!base || !Number.isInteger(target) || target < 0) {
  console.error('usage: node trim-catalogue.mjs BASE_URL COUNT');
  process.exit(2);
}
const { ADMIN_EMAIL, ADMIN_PASSWORD } = process.env;
let token = '';

async function api(method, path, body) {
  const res = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token && { Authorization: `Bearer ${token}` }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  if (!res.ok) throw new Error(`${method} ${path.split('?')[0]} -> ${res.status} ${text.slice(0, 500)}`);
  return text ? JSON.parse(text).data : null;
}

const query = (params) => new URLSearchParams(params).toString();

async function demoCompany() {
  const rows = await api('GET', `/items/Companies?${query({ filter: JSON.stringify({ code: { _eq: 'DEMO' } }), fields: 'id', limit: '1' })}`);
  if (!rows.length) throw new Error('no company with code DEMO: run setup.mjs first');
  return rows[0].id;
}

// Every item of the company the till sells, newest first.
async function itemsNewestFirst(company) {
  const filter = JSON.stringify({ _and: [{ company: { _eq: company } }, { deleted: { _eq: false } }] });
  return api('GET', `/items/Items?${query({ filter, fields: 'id,product,variant', sort: '-id', limit: '-1' })}`);
}

// The keys of `field` the removed items hold and no kept item does.
function onlyIn(removed, kept, field) {
  const used = new Set(kept.map((item) => item[field]));
  return [...new Set(removed.map((item) => item[field]))].filter((key) => key && !used.has(key));
}

token = (await api('POST', '/auth/login', { email: ADMIN_EMAIL, password: ADMIN_PASSWORD })).access_token;
const items = await itemsNewestFirst(await demoCompany());
const removed = items.slice(0, Math.max(0, items.length - target));
const kept = items.slice(removed.length);
if (removed.length) {
  // Children first: no item names a variant or product that is gone.
  await api('DELETE', '/items/Items', removed.map((item) => item.id));
  const variants = onlyIn(removed, kept, 'variant');
  if (variants.length) await api('DELETE', '/items/Variants', variants);
  const products = onlyIn(removed, kept, 'product');
  if (products.length) await api('DELETE', '/items/Products', products);
}
console.log(`trim-catalogue: ${kept.length} items in the DEMO catalogue (${removed.length} removed)`);
