// Grows the DEMO company's catalogue to COUNT items through the REST API, as
// the admin, for measuring the till against a large shop. Idempotent: only
// the missing items are added; a catalogue already that large is left alone.
// About a third of the new products come in three variants (one item each),
// the rest are single items. Rows go in bulk requests of at most 1000.
// A run cut short may leave products without items: harmless, the next run
// counts items only.
//
// Usage: node seed-catalogue.mjs BASE_URL COUNT   (ADMIN_EMAIL / ADMIN_PASSWORD in env)
import { randomUUID } from 'node:crypto';

const [base, countArg] = process.argv.slice(2);
const target = Number(countArg);
if (!base || !Number.isInteger(target) || target < 0) {
  console.error('usage: node seed-catalogue.mjs BASE_URL COUNT');
  process.exit(2);
}
const { ADMIN_EMAIL, ADMIN_PASSWORD } = process.env;
const BATCH = 1000; // rows per request; well under the server's 1 MB body limit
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

async function itemCount(company) {
  const filter = JSON.stringify({ _and: [{ company: { _eq: company } }, { deleted: { _eq: false } }] });
  const [row] = await api('GET', `/items/Items?${query({ filter, 'aggregate[count]': '*' })}`);
  return Number(typeof row.count === 'object' ? Object.values(row.count)[0] : row.count);
}

// The demo's picture, so that new rows carry an image id like the real ones.
async function anyImage(company) {
  const rows = await api('GET', `/items/Products?${query({ filter: JSON.stringify({ _and: [{ company: { _eq: company } }, { image: { _nnull: true } }] }), fields: 'image', limit: '1' })}`);
  return rows[0]?.image ?? null;
}

const FOODS = ['Kopi Susu', 'Es Teh', 'Nasi Goreng', 'Mie Ayam', 'Roti Bakar', 'Keripik', 'Sambal', 'Kecap', 'Sabun Mandi', 'Minyak Goreng',
  'Gula Pasir', 'Beras', 'Teh Celup', 'Susu UHT', 'Biskuit', 'Kerupuk', 'Sirup', 'Deterjen', 'Sampo', 'Pasta Gigi'];
const KINDS = ['Original', 'Gula Aren', 'Pedas', 'Manis', 'Jumbo', 'Hemat', 'Premium', 'Spesial', 'Keluarga', 'Mini'];
const SIZES = [['Kecil', 0], ['Sedang', 2000], ['Besar', 4000]];

const markup = (p) => Math.round((p * 1.2) / 500) * 500;
const priceCols = (price, cost) => ({ price, order_type1_price: price, order_type2_price: price,
  order_type3_price: markup(price), order_type4_price: markup(price), order_type5_price: markup(price), cost });

// Numbered from the catalogue's size at the start of a run, so SKUs stay unique across runs.
function product(n, company, image) {
  const price = 3000 + (n % 97) * 500;
  return { id: randomUUID(), name: `${FOODS[n % FOODS.length]} ${KINDS[Math.floor(n / FOODS.length) % KINDS.length]} ${n}`,
    image, ...priceCols(price, Math.round(price * 0.45)), company };
}

const sku = (n) => `899${String(n).padStart(10, '0')}`;

// Products, variants and items for `wanted` more items, starting at item number `first`.
function plan(first, wanted, company, image) {
  const products = []; const variants = []; const items = [];
  for (let n = first; items.length < wanted; n++) {
    const p = product(n, company, image);
    products.push(p);
    if (n % 3 !== 0 || wanted - items.length < SIZES.length) {
      items.push({ sku: sku(first + items.length), image, product: p.id, variant: null, company });
      continue;
    }
    for (const [name, extra] of SIZES) {
      const v = { id: randomUUID(), name, product: p.id, ...priceCols(p.price + extra, p.cost + Math.round(extra * 0.45)) };
      variants.push(v);
      items.push({ sku: sku(first + items.length), image, product: p.id, variant: v.id, company });
    }
  }
  return { products, variants, items };
}

async function postInBatches(collection, rows) {
  for (let i = 0; i < rows.length; i += BATCH)
    await api('POST', `/items/${collection}?fields=id&limit=1`, rows.slice(i, i + BATCH));
}

// The server writes an activity row and a revision per created row unless the
// collection's tracking is off; with it, 50,000 items took about three times
// as long. Switched off for the seeding and put back as it was, even on failure.
async function withoutTracking(collections, work) {
  const before = {};
  for (const c of collections) before[c] = (await api('GET', `/collections/${c}`)).meta.accountability;
  try {
    for (const c of collections) await api('PATCH', `/collections/${c}`, { meta: { accountability: null } });
    return await work();
  } finally {
    for (const c of collections) await api('PATCH', `/collections/${c}`, { meta: { accountability: before[c] } });
  }
}

const started = performance.now();
token = (await api('POST', '/auth/login', { email: ADMIN_EMAIL, password: ADMIN_PASSWORD })).access_token;
const company = await demoCompany();
const have = await itemCount(company);
const wanted = Math.max(0, target - have);
if (wanted > 0) {
  const { products, variants, items } = plan(have, wanted, company, await anyImage(company));
  // Parents first: an item's product and variant exist before the item does.
  await withoutTracking(['Products', 'Variants', 'Items'], async () => {
    await postInBatches('Products', products);
    await postInBatches('Variants', variants);
    await postInBatches('Items', items);
  });
  console.error(`seed-catalogue: added ${products.length} products, ${variants.length} variants, ${items.length} items`);
}
const seconds = ((performance.now() - started) / 1000).toFixed(1);
console.log(`seed-catalogue: ${await itemCount(company)} items in the DEMO catalogue (${wanted} added in ${seconds} s)`);
